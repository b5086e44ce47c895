// Parallax layers against the view, and the minimap over the room's terrain.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "level/destroyables.h"
#include "physics/solids.h"
#include "recording_renderer.h"
#include "display/minimap.h"
#include "engine/room.h"
#include "engine/world.h"
#include "harness.h"
#include "minimap_rects.h"
#include "player/player.h"
#include "world/runstate.h"

namespace vt {
namespace {

// Remembers the rectangles of one overlay pass.
using RectRecorder = test::RecordingRenderer;

BackgroundLayer layer(const std::string& name) {
    BackgroundLayer b;
    b.name = name;
    b.sprite = "bg_pizzeria_far";
    return b;
}

// ------------------------------------------------------------------ parallax

struct Factor {
    const char* name;
    double shift, fx, fy;
};
const Factor kFactors[] = {
    {"Assets_BG", 125, 0.1, 0.1},          {"Backgrounds_1", 0, 0.5, 0.5},
    {"Backgrounds_2", 0, 0.4, 0.5},        {"Backgrounds_3", 0, 0.3, 0.3},
    {"Backgrounds_still1", 0, 1, 1},       {"Backgrounds_still2", 0, 1, 1},
    {"Backgrounds_stillH1", 0, 0.5, 1},    {"Backgrounds_stillH2", 0, 0.4, 1},
};

// A room much bigger than the view, the player far into it, so the view
// sits well away from the corner both ways.
void start_parallax_room(test::Harness& h, bool with_layer3) {
    std::vector<std::string> rows(50, std::string(100, '.'));
    rows[30][50] = 'A';
    rows[32] = std::string(100, '#');
    RoomData& r = h.add_ascii_room("butcher_3", rows);
    for (const Factor& f : kFactors)
        if (with_layer3 || std::string(f.name) != "Backgrounds_3")
            r.backgrounds.push_back(layer(f.name));
    r.backgrounds.push_back(layer("Backgrounds_other"));
    h.add_object("butcher_3", "parallax", 0, 0);
    h.start("butcher_3");
}

TEST(Parallax, EachLayerFollowsTheViewByItsFactorAndMissingLayersAreSkipped) {
    for (bool with_layer3 : {true, false}) {
        SCOPED_TRACE(with_layer3 ? "all eight layers" : "no Backgrounds_3");
        test::Harness h;
        start_parallax_room(h, with_layer3);
        h.step(30);
        World& w = h.world();
        const View& v = w.view();
        ASSERT_GT(v.x, 300);
        ASSERT_GT(v.y, 300);
        for (const Factor& f : kFactors) {
            LiveBackground* b = w.background_layer(f.name);
            if (!with_layer3 && std::string(f.name) == "Backgrounds_3") {
                EXPECT_EQ(b, nullptr);
                continue;
            }
            ASSERT_NE(b, nullptr) << f.name;
            EXPECT_DOUBLE_EQ(b->x, (v.x.v - f.shift) * f.fx) << f.name;
            EXPECT_DOUBLE_EQ(b->y, (v.y.v - f.shift) * f.fy) << f.name;
        }
        LiveBackground* other = w.background_layer("Backgrounds_other");
        ASSERT_NE(other, nullptr);
        EXPECT_EQ(other->x, 0);
        EXPECT_EQ(other->y, 0);
    }
}

// Every shipped room that scrolls its backgrounds names them so the scroller
// finds them: a layer under another name would stay glued to the world.
TEST(ParallaxRooms, ShippedBackgroundLayersCarryTheScrollersNames) {
    std::set<std::string> known;
    for (const Factor& f : kFactors) known.insert(f.name);
    int rooms_with_scroller = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(VT_SOURCE_DATA_DIR) + "/rooms")) {
        if (entry.path().extension() != ".tmj") continue;
        RoomData r = load_tiled_map(entry.path().string());
        bool scroller = false;
        for (const Placement& p : r.placements) scroller = scroller || p.kind == "parallax";
        if (!scroller) continue;
        ++rooms_with_scroller;
        EXPECT_FALSE(r.backgrounds.empty()) << r.name;
        for (const BackgroundLayer& b : r.backgrounds)
            EXPECT_TRUE(known.count(b.name)) << r.name << ": " << b.name;
    }
    EXPECT_GT(rooms_with_scroller, 0);
}

// ------------------------------------------------------------------ minimap

// 1000 x 600 (cells of 25): a floor, a slope and a platform, a breakable
// block, a wall from (100, 200) to (131, 231), and two walls side by side
// from (300, 100) to (363, 131).
std::vector<RectRecorder::Rect> panel_rects(test::Harness& h, Minimap* map) { return test::minimap_rects(h, *map); }

class MinimapTest : public ::testing::Test {
protected:
    void start(const std::string& room = "butcher_3") {
        std::vector<std::string> rows(24, std::string(40, '.'));
        rows[20][30] = 'A';
        rows[22][10] = '/';
        rows[18][14] = '=';
        rows[23] = std::string(40, '#');
        h.add_ascii_room(room, rows, 25);
        h.add_object(room, "wall", 100, 200, 32, 32);
        h.add_object(room, "wall", 300, 100, 32, 32);
        h.add_object(room, "wall", 332, 100, 32, 32);
        h.add_object(room, "destroyable", 600, 400);
        h.add_object(room, "minimap", 500, 300);
        h.start(room);
        h.step(5);
        map = h.world().find_as<Minimap>(kMinimap);
        ASSERT_NE(map, nullptr);
    }
    std::vector<RectRecorder::Rect> gui() { return panel_rects(h, map); }
    test::Harness h;
    Minimap* map = nullptr;
};

// The three rings of the frame come first, four strips each, then the map's
// see-through ground; the map is drawn in the interface's colours.
constexpr std::size_t kGround = 12;
constexpr uint32_t kGroundInk = 0x2E1A2A, kTerrainInk = 0x948F9B, kPlayerInk = 0x4A56E8;

TEST_F(MinimapTest, MapOfAThousandBySixHundredRoomIsAHundredBySixty) {
    start();
    // Centred between the score plate and the health gauge.
    EXPECT_EQ(map->x, 464);
    EXPECT_EQ(map->y, 16);
    EXPECT_EQ(map->width, 100);
    EXPECT_EQ(map->height, 60);
    auto rects = gui();
    ASSERT_GT(rects.size(), kGround);
    // Edges inclusive: the ground covers 464 to 563 and 16 to 75.
    EXPECT_DOUBLE_EQ(rects[kGround].x1, 464);
    EXPECT_DOUBLE_EQ(rects[kGround].y1, 16);
    EXPECT_DOUBLE_EQ(rects[kGround].x2, 563);
    EXPECT_DOUBLE_EQ(rects[kGround].y2, 75);
    EXPECT_EQ(rects[kGround].color, kGroundInk);
    EXPECT_LT(rects[kGround].alpha, 1) << "the ground is see-through";
    // The frame's strips lie round the ground, never on it.
    for (std::size_t i = 0; i < kGround; ++i) {
        const auto& r = rects[i];
        const bool outside = r.x2 < 464 || r.x1 > 563 || r.y2 < 16 || r.y1 > 75;
        EXPECT_TRUE(outside) << i;
    }
}

// However big the room, the drawn map stays within about 300 by 80 pixels
// (frame included), keeps to the art's grid and never lies on the player.
TEST(MinimapSize, ABigRoomIsDrawnSmallAndFadesOverThePlayer) {
    test::Harness h;
    test::start_wide_minimap_room(h);
    auto* map = h.world().find_as<Minimap>(kMinimap);
    ASSERT_NE(map, nullptr);
    auto draw = [&] { return panel_rects(h, map); };
    auto rects = draw();
    ASSERT_GT(rects.size(), kGround);
    double x1 = 1e9, y1 = 1e9, x2 = -1e9, y2 = -1e9;
    for (const auto& r : rects) {
        x1 = std::min(x1, r.x1), y1 = std::min(y1, r.y1);
        x2 = std::max(x2, r.x2), y2 = std::max(y2, r.y2);
        EXPECT_EQ(std::fmod(r.x1, 2), 0);
        EXPECT_EQ(std::fmod(r.x2 + 1, 2), 0);
    }
    EXPECT_LE(x2 - x1 + 1, 310);
    EXPECT_LE(y2 - y1 + 1, 90);
    const double shown = rects[0].alpha;
    EXPECT_LT(shown, 1);

    // The player walks in under the map (top left of the view is the room's):
    // within a few steps it has faded well down, and comes back once clear.
    // It fades by the steps it is shown, not by how often it is drawn.
    Player* p = the_player();
    ASSERT_NE(p, nullptr);
    const View& v = h.world().view();
    for (int i = 0; i < 20; ++i) {
        p->x = v.x + (x1 + x2) / 2;
        p->y = v.y + (y1 + y2) / 2;
        map->fade();
    }
    rects = draw();
    EXPECT_LT(rects[0].alpha, shown / 2);
    p->y = v.y + 400;
    for (int i = 0; i < 20; ++i) map->fade();
    rects = draw();
    EXPECT_DOUBLE_EQ(rects[0].alpha, shown);
}

TEST(MinimapPlace, KeepsClearOfTheHudForEveryWidth) {
    struct Case {
        int room_w;  // pixels; the map is a tenth
        double x, y;
    };
    const Case cases[] = {
        {1000, 464, 16},   // beside the score plate, centred in the gap
        {5400, 244, 16},   // the widest that fits beside the score plate
        {5760, 196, 64},   // butcher_7: below the score plate, right of the weapon
        {8000, 80, 64},    // wider than any gap: centred, the plates drawn over it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.room_w);
        test::Harness h;
        h.add_ascii_room("butcher_3", {std::string(static_cast<std::size_t>(c.room_w / 40), '.'),
                                       "A" + std::string(static_cast<std::size_t>(c.room_w / 40 - 1), '.'),
                                       std::string(static_cast<std::size_t>(c.room_w / 40), '#')},
                         40);
        h.add_object("butcher_3", "minimap", 0, 0);
        h.start("butcher_3");
        auto* map = h.world().find_as<Minimap>(kMinimap);
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(map->width, c.room_w / 10);
        EXPECT_EQ(map->x, c.x);
        EXPECT_EQ(map->y, c.y);
    }
}

TEST_F(MinimapTest, TerrainThenThePlayerInRedEachAtATenthOfItsBox) {
    start();
    World& w = h.world();
    Entity* wall = nullptr;
    for (Entity* e : w.all_of(kWall))
        if (e->bbox().left == 100 && e->bbox().top == 200) wall = e;
    ASSERT_NE(wall, nullptr);
    ASSERT_EQ(wall->bbox().right, 131);
    ASSERT_EQ(wall->bbox().bottom, 231);

    struct Want {
        BBox box;
        uint32_t color;
    };
    std::vector<Want> want;
    for (KindRef kind : {kWall, kSlope, kPlatform, kPlayer})
        for (Entity* e : w.all_of(kind))
            want.push_back({e->bbox(), kind == kPlayer ? kPlayerInk : kTerrainInk});
    ASSERT_GE(want.size(), 6u);  // floor, wall, block, slope, platform, player

    // Each box at a tenth of its place, inside a rectangle of its colour
    // (widened to the art's grid of two pixels): terrain that touches is drawn
    // joined (a floor of forty walls is one rectangle), so boxes are looked
    // for by cover, not by count.
    auto rects = gui();
    ASSERT_GT(rects.size(), kGround + 1);
    auto covered = [&](const Want& want_box) {
        const BBox& b = want_box.box;
        for (std::size_t i = kGround + 1; i < rects.size(); ++i) {
            const auto& r = rects[i];
            if (r.color == want_box.color && r.x1 <= 464 + b.left * 0.1 + 1e-9 &&
                r.y1 <= 16 + b.top * 0.1 + 1e-9 && r.x2 + 1 >= 464 + (b.right + 1) * 0.1 - 1e-9 &&
                r.y2 + 1 >= 16 + (b.bottom + 1) * 0.1 - 1e-9)
                return true;
        }
        return false;
    };
    for (size_t i = 0; i < want.size(); ++i) EXPECT_TRUE(covered(want[i])) << i;
    // The two walls side by side are one rectangle, covering no more than
    // they do.
    int pairs = 0;
    for (std::size_t i = kGround + 1; i < rects.size(); ++i)
        if (std::abs(rects[i].x1 - (464 + 30)) < 1e-9 && std::abs(rects[i].y1 - (16 + 10)) < 1e-9) {
            ++pairs;
            EXPECT_NEAR(rects[i].x2, 464 + 38 - 1, 1e-9);  // 36.4 to the grid
            EXPECT_NEAR(rects[i].y2, 16 + 14 - 1, 1e-9);
        }
    EXPECT_EQ(pairs, 1);
    EXPECT_LT(rects.size(), want.size() + kGround + 1) << "touching terrain is joined";
    bool wall_seen = false;
    for (const auto& r : rects) {
        if (std::abs(r.x1 - 474) < 1e-9 && std::abs(r.y1 - 36) < 1e-9) {
            wall_seen = true;
            EXPECT_NEAR(r.x2, 477, 1e-9);
            EXPECT_NEAR(r.y2, 39, 1e-9);
        }
    }
    EXPECT_TRUE(wall_seen);
    EXPECT_EQ(rects.back().color, kPlayerInk);
}

// The map keeps what it found among the terrain between frames; it must
// still follow a broken block, a wall that code moves, one that is spawned
// and the pause menu putting everything to sleep.
TEST_F(MinimapTest, FollowsTheTerrainAsItChanges) {
    start();
    World& w = h.world();
    auto terrain = [&] {
        std::vector<std::pair<double, double>> at;
        for (const auto& r : gui())
            if (r.color == kTerrainInk) at.emplace_back(r.x1, r.y1);
        return at;
    };
    auto has = [](const std::vector<std::pair<double, double>>& v, double x, double y) {
        for (auto& p : v)
            if (std::abs(p.first - x) < 1e-9 && std::abs(p.second - y) < 1e-9) return true;
        return false;
    };
    const double ox = map->x.v, oy = map->y.v;  // the map's corner on the overlay
    const auto before = terrain();
    ASSERT_TRUE(has(before, ox + 10, oy + 20));  // the wall at (100, 200)

    Entity* block = w.find(kDestroyable);
    ASSERT_NE(block, nullptr);
    const BBox bb = block->bbox();
    ASSERT_TRUE(has(before, ox + bb.left * 0.1, oy + bb.top * 0.1));
    w.remove(block);
    auto now = terrain();
    EXPECT_EQ(now.size(), before.size() - 1);
    EXPECT_FALSE(has(now, ox + bb.left * 0.1, oy + bb.top * 0.1));

    Entity* wall = nullptr;
    for (Entity* e : w.all_of(kWall))
        if (e->bbox().left == 100 && e->bbox().top == 200) wall = e;
    ASSERT_NE(wall, nullptr);
    wall->x += 200;
    w.moved(wall);
    now = terrain();
    EXPECT_FALSE(has(now, ox + 10, oy + 20));
    EXPECT_TRUE(has(now, ox + 30, oy + 20));

    Entity* added = w.spawn(kWall, 700, 100);
    ASSERT_NE(added, nullptr);
    now = terrain();
    EXPECT_TRUE(has(now, ox + added->bbox().left * 0.1, oy + added->bbox().top * 0.1));

    w.deactivate_all_except({map});
    EXPECT_TRUE(terrain().empty());
    w.activate_all();
    EXPECT_FALSE(terrain().empty());
}

TEST(MinimapRooms, DrawsNothingInTheRoomsWithoutOverlay) {
    for (const char* room : {"Titlescreen", "Init", "Disclaimer", "afterdemo_playground"}) {
        SCOPED_TRACE(room);
        test::Harness h;
        h.add_ascii_room(room, {"....", ".A..", "####"});
        h.add_object(room, "minimap", 0, 0);
        h.start(room);
        auto* map = h.world().find_as<Minimap>(kMinimap);
        ASSERT_NE(map, nullptr);
        EXPECT_TRUE(panel_rects(h, map).empty());
    }
}

}  // namespace
}  // namespace vt
