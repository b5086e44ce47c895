// The room table: a row for the shipped maps that need one, the rules the
// rest of the game reads from it, and a map's own properties overriding them.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "harness.h"
#include "world/flow.h"
#include "world/rooms.h"

namespace vt {
namespace {

// A map needs no row (it then has its family's rules); a row names a
// shipped map, once.
TEST(RoomTable, EveryRowIsOfAShippedMapAndOnlyOne) {
    std::set<std::string> maps, rows;
    for (const auto& f : std::filesystem::directory_iterator(std::filesystem::path(VT_SOURCE_DATA_DIR) / "rooms"))
        if (f.path().extension() == ".tmj") maps.insert(f.path().stem().string());
    for (const RoomRules& r : room_table()) {
        EXPECT_TRUE(rows.insert(r.name).second) << "two rows for " << r.name;
        EXPECT_TRUE(maps.count(r.name)) << "a row for " << r.name << ", which has no map";
    }
}

// The shipped rooms of the tutorial family, with `more`.
std::set<std::string> tutorial_rooms(std::set<std::string> more) {
    for (const auto& f : std::filesystem::directory_iterator(std::filesystem::path(VT_SOURCE_DATA_DIR) / "rooms"))
        if (f.path().extension() == ".tmj" && room_letters(f.path().stem().string()) == kFamilyTutorial)
            more.insert(f.path().stem().string());
    return more;
}

// The rooms that each rule singles out, as the game has always had them.
TEST(RoomTable, TheRoomsEachRuleNames) {
    struct Case {
        const char* rule;
        bool RoomRules::*field;
        std::set<std::string> rooms;
    };
    const Case cases[] = {
        {"parked", &RoomRules::parked, {"Titlescreen", "Init", "Disclaimer", "halloween_demoend", "tutorialskip_1"}},
        {"fallout_exempt", &RoomRules::fallout_exempt, {"Init", "Titlescreen", "Disclaimer", "tutorialskip_1"}},
        {"no_gui", &RoomRules::no_gui, {"Titlescreen", "Init", "Disclaimer", "afterdemo_playground"}},
        {"fixed_view", &RoomRules::fixed_view, {"Titlescreen", "Init", "Disclaimer", "tutorialskip_1"}},
        {"still", &RoomRules::still, {"Init", "Disclaimer", "halloween_demoend", "tutorialskip_1"}},
        {"pause_refused", &RoomRules::pause_refused, {"Titlescreen"}},
        {"doors_shut", &RoomRules::doors_shut, {"butcher_1"}},
        {"chaser_scene", &RoomRules::chaser_scene, {"butcher_4"}},
        {"chaser_fast", &RoomRules::chaser_fast, {"butcher_12"}},
        {"chaser_drops_in", &RoomRules::chaser_drops_in, {"butcher_7"}},
        // Every tutorial room, as its family, and the two end rooms.
        {"no_overlay", &RoomRules::no_overlay, tutorial_rooms({"halloween_demoend", "afterdemo_playground"})},
    };
    test::Harness h;
    for (const Case& c : cases) {
        std::set<std::string> got;
        for (const RoomRules& row : room_table())
            if (room_rules_of(h.world(), row.name).*c.field) got.insert(row.name);
        EXPECT_EQ(got, c.rooms) << c.rule;
    }
    EXPECT_EQ(room_rules_of(h.world(), "butcher_3").darkness, 0.4);
    EXPECT_EQ(room_rules_of(h.world(), "butcher_12").darkness, 0.6);
    EXPECT_EQ(room_rules_of(h.world(), "PP_3").darkness, 0);
}

// The family comes from the room's name: "PP_9" gives "PP" without its number, while "my_room" has
// no number and loses only the underscore. A known family also brings its restart room and overlay
// rule; an unknown one leaves restart_room empty.
TEST(RoomRulesOf, ARoomWithoutARowHasItsFamilysRules) {
    test::Harness h;
    struct Case {
        const char* room;
        const char* family;
        const char* restart;
        bool no_overlay;
    };
    for (const Case& c : {Case{"PP_9", "PP", "PP_1", true}, Case{"butcher_13", "butcher", "butcher_1", false},
                          Case{"my_room", "myroom", "", false}}) {
        SCOPED_TRACE(c.room);
        const RoomRules r = room_rules_of(h.world(), c.room);
        EXPECT_EQ(r.family, c.family);
        EXPECT_EQ(r.restart_room, c.restart);
        EXPECT_EQ(r.no_overlay, c.no_overlay);
        EXPECT_FALSE(r.parked || r.no_gui || r.still || r.fixed_view);
        EXPECT_EQ(r.darkness, 0);
        EXPECT_TRUE(r.music.empty() && r.caption.empty() && r.trophies.empty());
    }
}

TEST(RoomRulesOf, MapPropertiesOverrideTheRow) {
    test::Harness h;
    // Each room's properties are filled in before the next room is added, so the test does not
    // rely on a returned reference outliving a later add.
    RoomData& mod = h.add_ascii_room("my_room", {"....", ".A..", "####"});
    mod.props = {{"family", PropValue::string("butcher")},
                 {"no_gui", PropValue::boolean(true)},
                 {"darkness", PropValue::number(0.25)},
                 {"music", PropValue::string("mus_menu")},
                 {"caption", PropValue::string("A modder's room")},
                 {"clock", PropValue::string("stop")}};
    RoomData& b3 = h.add_ascii_room("butcher_3", {"....", ".A..", "####"});
    // A zero must count as a value that was given. The row for butcher_3 says 0.4, so code that
    // took 0 for "not set" would return 0.4 here. PP_2 below does the same with false against a
    // row that says true.
    b3.props = {{"darkness", PropValue::number(0)}, {"restart_room", PropValue::string("PP_1")}};
    RoomData& pp = h.add_ascii_room("PP_2", {"....", ".A..", "####"});
    pp.props = {{"no_overlay", PropValue::boolean(false)}};

    const RoomRules r = room_rules_of(h.world(), "my_room");
    EXPECT_EQ(r.family, "butcher");
    EXPECT_EQ(r.restart_room, "butcher_1");  // the family's, from the overridden family
    EXPECT_TRUE(r.no_gui);
    EXPECT_EQ(r.darkness, 0.25);
    EXPECT_EQ(r.music, "mus_menu");
    EXPECT_EQ(r.caption, "A modder's room");
    EXPECT_EQ(r.clock, RoomClock::stop);

    const RoomRules b = room_rules_of(h.world(), "butcher_3");
    EXPECT_EQ(b.darkness, 0);
    EXPECT_EQ(b.restart_room, "PP_1");
    EXPECT_FALSE(room_rules_of(h.world(), "PP_2").no_overlay);
}

// The rules of the room being played follow every room change, and a new
// world's rooms, without being looked up at every step.
TEST(RoomRules, FollowTheRoomBeingPlayed) {
    {
        // This block destroys the first harness before the second is built. room_rules() takes no
        // world as argument, so it has to notice the new world by itself.
        test::Harness h;
        h.add_ascii_room("butcher_4", {"....", ".A..", "####"});
        RoomData& mod = h.add_ascii_room("my_room", {"....", ".A..", "####"});
        mod.props = {{"caption", PropValue::string("A modder's room")}};
        install_room_code(h.world());
        h.start("butcher_4");
        EXPECT_TRUE(room_rules().chaser_scene);
        // The step comes before any check, and the room name is tested first, so a false
        // chaser_scene is known to belong to my_room.
        h.world().goto_room("my_room");
        h.step();
        EXPECT_EQ(h.world().room(), "my_room");
        EXPECT_FALSE(room_rules().chaser_scene);
        EXPECT_EQ(h.world().caption(), "A modder's room");  // set on entry from the map's property
    }
    test::Harness h;
    h.add_ascii_room("Titlescreen", {"....", ".A..", "####"});
    h.start("Titlescreen");
    EXPECT_TRUE(room_rules().title);
    EXPECT_FALSE(room_rules().chaser_scene);
}

}  // namespace
}  // namespace vt
