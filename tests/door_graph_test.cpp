// The shipped rooms against the level's fixed data: every exit with its
// target and arrival letter in the room's own order, the arrival markers,
// sign texts, secret-block debris, rescue pickups, the butcher's set-up and
// the cardboard cut-outs. Also checks that an arriving player stands on a
// floor, and inside a door when it came through one.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/room.h"

using namespace vt;

namespace {

// Reads the shipped .tmj maps through load_tiled_map and compares their placements with tables
// written out in the tests. rooms() loads them on first use, and the tests share that constant
// copy, so they can run in any order. The exit table kExits also yields the set of level rooms and
// the arrival markers those rooms need, so one new row there widens several tests. Small helpers
// read properties, pick placements by kind and turn them into pixel boxes; no room is started or
// stepped here.
const std::string kRooms = std::string(VT_SOURCE_DATA_DIR) + "/rooms/";

// The room holds the exit, the target is where it leads, and the letter picks the arrival marker
// there: "B" means a placement of kind "doorB" in the target room. Source and target may be the
// same room, as in butcher_10.
struct Exit {
    std::string room, target, letter;
};

// Every exit of the game, per room in the order the room gives them.
const std::vector<Exit> kExits = {
    {"PP_1", "PP_2", "B"},
    {"PP_1", "tutorialskip_1", "A"},
    {"PP_2", "PP_1", "C"},
    {"PP_2", "PP_3", "C"},
    {"PP_3", "PP_2", "C"},
    {"PP_3", "PP_4", "B"},
    {"PP_4", "PP_3", "B"},
    {"PP_4", "PP_5", "C"},
    {"PP_5", "PP_4", "C"},
    {"PP_5", "butcher_1", "A"},
    {"butcher_1", "butcher_2", "B"},
    {"butcher_2", "butcher_3", "A"},
    {"butcher_2", "butcher_1", "B"},
    {"butcher_3", "butcher_4", "B"},
    {"butcher_3", "butcher_2", "A"},
    {"butcher_4", "butcher_3", "B"},
    {"butcher_4", "butcher_5", "A"},
    {"butcher_5", "butcher_4", "A"},
    {"butcher_5", "butcher_6", "B"},
    {"butcher_6", "butcher_7", "A"},
    {"butcher_6", "butcher_5", "B"},
    {"butcher_7", "butcher_6", "A"},
    {"butcher_7", "butcher_8", "B"},
    {"butcher_8", "butcher_7", "B"},
    {"butcher_8", "butcher_9", "A"},
    {"butcher_9", "butcher_8", "A"},
    {"butcher_9", "butcher_10", "B"},
    {"butcher_10", "butcher_10", "D"},
    {"butcher_10", "butcher_10", "C"},
    {"butcher_10", "butcher_9", "B"},
    {"butcher_10", "butcher_11", "A"},
    {"butcher_11", "butcher_12", "B"},
    {"butcher_11", "butcher_10", "A"},
    {"butcher_12", "halloween_demoend", "A"},
};

// A fresh run and a restart arrive at door A of these rooms.
const std::vector<std::string> kRunStarts = {"PP_1", "butcher_1"};

// The local static is filled on the first call and lives until the program ends, so pointers and
// references into it stay valid across tests. If loading throws, the static stays uninitialised
// and the next caller tries again.
const std::map<std::string, RoomData>& rooms() {
    static const std::map<std::string, RoomData> all = [] {
        std::map<std::string, RoomData> m;
        std::vector<std::filesystem::path> files;
        for (const auto& e : std::filesystem::directory_iterator(kRooms))
            if (e.path().extension() == ".tmj") files.push_back(e.path());
        // Directory iteration has no fixed order, so without the sort the winner between two files
        // that give the same room name could differ from one machine to the next.
        std::sort(files.begin(), files.end());  // a later file name wins, as in the game
        for (const auto& f : files) {
            RoomData r = load_tiled_map(f.string());
            // Assignment rather than emplace is what lets a later file replace an earlier room of
            // the same name; emplace would keep the first.
            m[r.name] = std::move(r);
        }
        return m;
    }();
    return all;
}

// Throws on an unknown name, which fails the running test with that name in the message. Tests
// that want to go on past a missing room ask rooms().count instead.
const RoomData& room(const std::string& name) {
    auto it = rooms().find(name);
    if (it == rooms().end()) throw std::runtime_error("no room " + name);
    return it->second;
}

// A missing property and an empty one both come back as an empty string; a test that has to tell
// them apart calls find_prop itself.
std::string str(const Placement& p, const std::string& name) {
    const PropValue* v = find_prop(p.props, name);
    return v ? v->as_string() : std::string();
}

// The default stands in for a missing property only. Where 0 is the expected value, a caller can
// pass -1 so that a missing property fails the check, as is done for text_last and image_index.
double num(const Placement& p, const std::string& name, double dflt = 0) {
    const PropValue* v = find_prop(p.props, name);
    return v ? v->as_number() : dflt;
}

// Makes one pass over the placements, so the result keeps the room's order even when several kinds
// are asked for; the sign and marker tests compare by that order. The pointers lead into r, which
// must outlive them.
std::vector<const Placement*> of(const RoomData& r, std::initializer_list<const char*> kinds) {
    std::vector<const Placement*> out;
    for (const auto& p : r.placements)
        for (const char* k : kinds)
            if (p.kind == k) out.push_back(&p);
    return out;
}

struct Box {
    double l, t, r, b;  // inclusive pixel edges
};

// The -1 makes the far edges inclusive: a wall at x = 384 with width 32 covers 384 to 415, and its
// neighbour at 416 does not overlap it.
Box rect(const Placement& p) { return {p.x, p.y, p.x + p.width - 1, p.y + p.height - 1}; }

// Because edges are inclusive, sharing one row or column of pixels already counts as overlap,
// while boxes that merely sit next to each other do not.
bool overlap(const Box& a, const Box& b) { return a.l <= b.r && b.l <= a.r && a.t <= b.b && b.t <= a.b; }

// The standing player that a marker puts down: origin at marker + (16, -62),
// mask 28 x 64 from 14 above the origin to its feet 49 below.
Box arrival(const Placement& marker) {
    // For a marker at (100, 200) the origin is (116, 138) and the box runs from 102 to 129 and
    // from 124 to 187, so the floor has to cover row 188, which is marker.y - 12.
    double x = marker.x + 16, y = marker.y - 62;
    return {x - 14, y - 14, x + 13, y + 49};
}

// Markers differ from exits only by the letter after "door": plain "door" is an exit, "doorA" a
// place to arrive. The first match wins, and null means the room has no such marker.
const Placement* marker(const RoomData& r, const std::string& letter) {
    for (const auto& p : r.placements)
        if (p.kind == "door" + letter) return &p;
    return nullptr;
}

// The rooms of the level: those the exits join.
std::set<std::string> level_rooms() {
    // Both ends of an exit are collected, because tutorialskip_1 and halloween_demoend appear only
    // as targets and would otherwise be left out.
    std::set<std::string> out;
    for (const auto& e : kExits) {
        out.insert(e.room);
        out.insert(e.target);
    }
    return out;
}

// The arrival markers each room needs: a letter an exit leads to, and A
// where a run starts.
std::map<std::string, std::set<std::string>> needed_markers() {
    // Grouped by target, not by source: butcher_10 needs B from butcher_9, A from butcher_11, and
    // C and D from its own two exits. PP_1 needs C from PP_2 and A as a run start.
    std::map<std::string, std::set<std::string>> out;
    for (const auto& e : kExits) out[e.target].insert(e.letter);
    for (const auto& name : kRunStarts) out[name].insert("A");
    return out;
}

}  // namespace

TEST(DoorGraph, EveryLevelRoomIsShipped) {
    for (const auto& name : level_rooms()) EXPECT_TRUE(rooms().count(name)) << name;
}

TEST(DoorGraph, ExitsMatchTheTableInOrder) {
    std::map<std::string, std::vector<Exit>> want;
    // Appending keeps the table's order within a room, which the comparison by index below depends
    // on.
    for (const auto& e : kExits) want[e.room].push_back(e);
    // Every shipped room: one the table does not name has no exit.
    for (const auto& [name, r] : rooms()) {
        std::vector<Exit> got;
        for (const auto& p : r.placements)
            if (p.kind == "door" || p.kind == "hallway")
                got.push_back({name, str(p, "targetRoom"), str(p, "targetDoor")});
        // The lookup creates an empty list for a room the table does not name, so a door or
        // hallway found there fails the size check.
        const auto& w = want[name];
        // Has to be fatal: the loop below indexes got by the size of w and would run past its end
        // if the room had fewer exits.
        ASSERT_EQ(got.size(), w.size()) << name;
        for (size_t i = 0; i < w.size(); ++i) {
            EXPECT_EQ(got[i].target, w[i].target) << name << " exit " << i;
            EXPECT_EQ(got[i].letter, w[i].letter) << name << " exit " << i;
        }
    }
}

// Goes by the receiving room and also covers door A of the run starts, which no exit need lead to.
TEST(DoorGraph, EveryRoomHoldsItsArrivalMarkers) {
    for (const auto& [name, letters] : needed_markers())
        for (const auto& l : letters) EXPECT_TRUE(marker(room(name), l)) << name << " door" << l;
}

// Goes by exit, so a failure names the room whose exit has nowhere to arrive.
TEST(DoorGraph, EveryExitLeadsToAMarkerThatExists) {
    for (const auto& e : kExits) EXPECT_TRUE(marker(room(e.target), e.letter)) << e.room << " -> " << e.target << " " << e.letter;
}

TEST(DoorGraph, ArrivingPlayersStandOnFloorOutOfWalls) {
    for (const auto& [name, letters] : needed_markers()) {
        const RoomData& r = room(name);
        if (name == "tutorialskip_1" || name == "halloween_demoend") continue;  // the player is parked there
        for (const auto& l : letters) {
            const Placement* m = marker(r, l);
            // A missing marker is already reported by the marker tests, so it is passed over here
            // instead of being dereferenced.
            if (!m) continue;
            Box body = arrival(*m);
            // A strip one pixel high directly below the feet and as wide as the body; touching a
            // wall or platform at any point of its width counts as standing.
            Box under{body.l, body.b + 1, body.r, body.b + 1};
            bool floor = false;
            for (const auto* s : of(r, {"wall", "platform"})) {
                // Only walls may not overlap the body. A platform can pass through it and still
                // serve as floor through the strip below.
                EXPECT_FALSE(s->kind == "wall" && overlap(rect(*s), body)) << name << " door" << l << " in a wall";
                floor = floor || overlap(rect(*s), under);
            }
            EXPECT_TRUE(floor) << name << " door" << l << " arrives in the air";
            for (const auto* h : of(r, {"hallway"}))
                EXPECT_FALSE(overlap(rect(*h), body)) << name << " door" << l << " arrives in a hallway";
        }
    }
}

TEST(DoorGraph, ThroughADoorThePlayerArrivesInADoor) {
    // The walk-in ends at room start only when the player overlaps a door.
    for (const auto& [name, r] : rooms())
        for (const auto* d : of(r, {"door"})) {
            // Only plain doors are followed here, so exits of kind "hallway" are free to arrive
            // outside a door.
            const RoomData& target = room(str(*d, "targetRoom"));
            const Placement* m = marker(target, str(*d, "targetDoor"));
            ASSERT_TRUE(m) << name;
            bool inside = false;
            // Any door of the target room will do; it need not be the one that leads back.
            for (const auto* back : of(target, {"door"})) inside = inside || overlap(rect(*back), arrival(*m));
            EXPECT_TRUE(inside) << name << " -> " << target.name << " " << str(*d, "targetDoor");
        }
}

TEST(DoorGraph, SignTextsInOrderWithKeyNames) {
    const std::map<std::string, std::vector<std::string>> want = {
        {"PP_2", {"Press [{jump}] to jump! Hold [{down}] to crouch!"}},
        {"PP_3",
         {"Press [{jump}] to jump to the next platform!", "Hold [{up}] to climb up stairs!",
          "Hold [{jump}] to jump higher!", "Press [{jump}] on a wall to do a wall jump!",
          "Press [{down}] in air to do a body slam!"}},
        {"PP_4", {"Press [{attack}] to perform a slap attack!", "You can also break marble blocks!"}},
        {"PP_5",
         {"Hold [{dash}] to sprint! You can also turn at will!", "Sprinting can also break marble blocks!",
          "You can also pair it with walljumping!",
          "BEWARE! Some enemies might hurt you. Press [{attack}] while dashing to attack them! You can use "
          "it on other enemies too!"}},
    };
    for (const auto& [name, texts] : want) {
        std::vector<std::string> got;
        // Compares the first page of a sign only, and with the key names still in braces, as the
        // room data stores them.
        for (const auto* s : of(room(name), {"tutorialsign"})) got.push_back(str(*s, "text[0]"));
        EXPECT_EQ(got, texts) << name;
    }
    auto pp5 = of(room("PP_5"), {"tutorialsign"});
    // Fatal because front() and back() below need a sign to exist. The two extra properties are
    // expected on the first and the last sign of the room.
    ASSERT_EQ(pp5.size(), 4u);
    ASSERT_TRUE(find_prop(pp5.front()->props, "text_last"));
    EXPECT_EQ(num(*pp5.front(), "text_last", -1), 0);
    ASSERT_TRUE(find_prop(pp5.back()->props, "text_width"));
    EXPECT_EQ(num(*pp5.back(), "text_width"), 800);
    // Asks for the property itself rather than its text, so even an empty text[0] on one of these
    // signs would fail.
    for (const auto* s : of(room("PP_1"), {"tutorialsign"})) EXPECT_FALSE(find_prop(s->props, "text[0]"));
}

TEST(DoorGraph, SecretBlockDebrisPerRoom) {
    const std::vector<std::string> sprites = {
        "spr_destroyable_bigbutcherdebris1", "spr_destroyable_bigbutcherdebris2",
        "spr_destroyable_butcherdebris1", "spr_destroyable_butcherdebris2"};
    // The four counts follow the order of the sprites list above: butcher_8 has 7 and 4 of the two
    // big sprites and 3 of each small one.
    const std::map<std::string, std::vector<int>> want = {
        {"butcher_1", {1, 1, 0, 0}}, {"butcher_2", {2, 2, 0, 0}}, {"butcher_5", {2, 1, 0, 0}},
        {"butcher_8", {7, 4, 3, 3}}, {"butcher_9", {5, 3, 0, 0}}, {"butcher_10", {1, 0, 0, 0}},
        {"butcher_12", {6, 2, 0, 0}}};
    for (int i = 1; i <= 12; ++i) {
        std::string name = "butcher_" + std::to_string(i);
        std::vector<int> got(4, 0);
        for (const auto& p : room(name).placements) {
            std::string d = str(p, "debrisspr");
            if (d.empty()) continue;
            EXPECT_TRUE(p.kind == "secretdestroyable" || p.kind == "secretdestroyablebig") << name << " " << p.kind;
            auto it = std::find(sprites.begin(), sprites.end(), d);
            // The distance from begin() becomes an index into got. For an unlisted sprite it would
            // be 4, one past the last counter, so the test must stop here.
            ASSERT_NE(it, sprites.end()) << name << " " << d;
            ++got[static_cast<size_t>(it - sprites.begin())];
        }
        // A room missing from the table must have no debris sprites at all, so butcher_3 is
        // compared with four zeros.
        auto w = want.count(name) ? want.at(name) : std::vector<int>(4, 0);
        EXPECT_EQ(got, w) << name;
    }
}

TEST(DoorGraph, FiveRescuePickups) {
    const std::map<std::string, std::string> kinds = {
        {"butcher_7", "cheese"}, {"butcher_8", "tomato"}, {"butcher_10", "sausage"}, {"butcher_12", "pineapple"}};
    int mushrooms = 0, total = 0;
    for (const auto& [name, r] : rooms()) {
        for (const auto* p : of(r, {"toppinfollowercollect"})) {
            ++total;
            std::string idle = str(*p, "idlespr"), walk = str(*p, "walkspr");
            // A pickup with neither sprite set counts as the mushroom. One with just a single
            // sprite set falls through to the name checks and fails there.
            if (idle.empty() && walk.empty()) {
                ++mushrooms;
                continue;
            }
            ASSERT_TRUE(kinds.count(name)) << name;
            EXPECT_EQ(idle, "spr_toppin" + kinds.at(name) + "_idle");
            EXPECT_EQ(walk, "spr_toppin" + kinds.at(name) + "_walk");
        }
    }
    EXPECT_EQ(mushrooms, 1);
    EXPECT_EQ(total, 5);
    // With one pickup in each of these four rooms, five in total and a single mushroom, the
    // mushroom must lie in some other room.
    for (const auto& [name, k] : kinds) EXPECT_EQ(of(room(name), {"toppinfollowercollect"}).size(), 1u) << name;
}

TEST(DoorGraph, ButcherSevenLiesInWaitWithTwoMarkers) {
    const RoomData& r = room("butcher_7");
    auto chasers = of(r, {"frankwurst"});
    ASSERT_EQ(chasers.size(), 1u);
    EXPECT_EQ(num(*chasers[0], "state"), 3);
    EXPECT_EQ(num(*chasers[0], "active"), 1);
    EXPECT_EQ(str(*chasers[0], "sprite_index"), "spr_frankwurst_walk");
    EXPECT_EQ(num(*chasers[0], "image_index", -1), 0);
    auto marks = of(r, {"frankposchange"});
    // Order matters from here on: the first marker moves him to a spot and keeps removefrank at 0,
    // the second carries removefrank 1 and a spot above the room's top edge.
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_EQ(num(*marks[0], "frankposx"), 5248);
    EXPECT_EQ(num(*marks[0], "frankposy"), 1216);
    EXPECT_EQ(num(*marks[0], "removefrank"), 0);
    EXPECT_EQ(num(*marks[1], "frankposx"), 112);
    EXPECT_EQ(num(*marks[1], "frankposy"), -92);
    EXPECT_EQ(num(*marks[1], "removefrank"), 1);
    // Both spots must be inside the room's width and above a floor he stands on.
    for (const auto* m : marks) EXPECT_LT(num(*m, "frankposx"), r.width);
    bool floor_below = false;
    for (const auto* w : of(r, {"monsterwall"}))
        floor_below = floor_below || (w->x <= 5248 && 5248 < w->x + w->width && w->y > 1216);
    EXPECT_TRUE(floor_below);
}

TEST(DoorGraph, CardboardCutouts) {
    const std::map<std::string, int> want = {{"butcher_2", 2}, {"butcher_5", 1}, {"butcher_12", 1}};
    for (const auto& [name, r] : rooms()) {
        int n = 0;
        for (const auto& p : r.placements)
            if (str(p, "sprite_index") == "spr_frankcutout") {
                ++n;
                EXPECT_EQ(str(p, "deadspr"), "spr_frankcutout") << name;
            }
        EXPECT_EQ(n, want.count(name) ? want.at(name) : 0) << name;
    }
}

TEST(DoorGraph, ButcherTwelveHidesItsChaserUntilTheTrigger) {
    const RoomData& r = room("butcher_12");
    auto chasers = of(r, {"frankwurst"});
    ASSERT_EQ(chasers.size(), 1u);
    EXPECT_FALSE(chasers[0]->visible);
    EXPECT_EQ(of(r, {"alarm"}).size(), 1u);
    int hidden = 0;
    for (const auto& p : r.placements) hidden += p.visible ? 0 : 1;
    // The chaser was found invisible above, so a count of one means nothing else in the room is
    // hidden.
    EXPECT_EQ(hidden, 1);
}

TEST(DoorGraph, TitleFadesInFromBlack) {
    auto fades = of(room("Titlescreen"), {"fadeout"});
    ASSERT_EQ(fades.size(), 1u);
    EXPECT_EQ(num(*fades[0], "fdin"), 1);
    EXPECT_EQ(num(*fades[0], "fdalpha"), 1);
}

TEST(DoorGraph, ButcherRoomsHaveTheirCast) {
    // Totals over the twelve rooms together: a kind need only occur in one of them. One that
    // occurs nowhere reads as 0 from the map and fails.
    std::map<std::string, int> count;
    for (int i = 1; i <= 12; ++i)
        for (const auto& p : room("butcher_" + std::to_string(i)).placements) ++count[p.kind];
    for (const char* k : {"forknight", "cheeseslime", "olivefly", "spike", "hidecrate", "alarm", "frankeye",
                          "collect", "hppickup", "secretdestroyablebig"})
        EXPECT_GT(count[k], 0) << k;
    EXPECT_EQ(of(room("butcher_4"), {"frankwurst"}).size(), 1u);
}

TEST(DoorGraph, ChaserRoomsGiveHimGround) {
    // He walks only on the monster solids, so a room with him needs them.
    for (const auto& [name, r] : rooms())
        if (!of(r, {"frankwurst"}).empty()) { EXPECT_FALSE(of(r, {"monsterwall"}).empty()) << name; }
}
