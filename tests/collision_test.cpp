// Solidity tests and collision resolution on tiny rooms.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/world.h"
#include "harness.h"
#include "physics/collision.h"
#include "physics/solids.h"
#include "world/runstate.h"

namespace vt {
namespace {

enum class Variant { player, general, monster };

std::string variant_name(Variant v) {
    switch (v) {
        case Variant::player: return "player";
        case Variant::general: return "general";
        case Variant::monster: return "monster";
    }
    return "?";
}

// A body that walks at a fixed speed (a walking body re-applies its speed
// every step) and resolves with the chosen variant.
class Walker : public Body {
public:
    Variant variant = Variant::player;
    Real walk = 0;
    bool was_blocked = false;  // a wall zeroed hsp at some step
    bool left_ground = false;  // onground was false after some step
    Real top_vsp = -1000;      // the largest vsp seen after a step

    void on_step() override {
        if (walk != 0) hsp = walk;
        switch (variant) {
            case Variant::player: collide_player(*this); break;
            case Variant::general: collide(*this); break;
            case Variant::monster: collide_monster(*this); break;
        }
        if (walk != 0 && hsp == 0) was_blocked = true;
        if (!onground) left_ground = true;
        top_vsp = max(top_vsp, vsp);
    }
};

KindDef<Walker> testbody_kind{"collisiontest_body"_kind, {.mask = "spr_testbody"}};
// Stands in for a breakable block: kinds specialising wall must block too.
KindDef<Entity> testblock_kind{"collisiontest_block"_kind, {.parent = kWall, .sprite = "spr_wall"}};

// The body's mask is the player's: 28 x 64 px about the origin, so
// left = x - 14, right = x + 13, top = y - 14, bottom = y + 49.
constexpr int kFeet = 50;    // a body at y = floor - kFeet stands on the floor
constexpr int kHalfW = 14;   // x - kHalfW is the left edge

class CollisionTest : public ::testing::Test {
protected:
    std::unique_ptr<test::Harness> hp;
    test::Harness& h() { return *hp; }

    void SetUp() override { fresh(); }

    // A new world, for each row of a table.
    void fresh() {
        hp.reset();
        hp = std::make_unique<test::Harness>();
        Sprite s;
        s.name = "spr_testbody";
        s.width = 100;
        s.height = 100;
        s.xorigin = 50;
        s.yorigin = 50;
        s.bbox = {36, 36, 63, 99};
        h().assets().put_sprite(s);
        // The solids' editor pictures: 32 x 32, the whole frame solid.
        for (const char* name : {"spr_wall", "spr_platform", "spr_slope", "spr_monsterwall",
                                 "spr_monsterplatform", "spr_monsterslope"}) {
            if (h().assets().sprite(name) != nullptr) continue;
            Sprite cell;
            cell.name = name;
            cell.width = 32;
            cell.height = 32;
            cell.bbox = {0, 0, 31, 31};
            h().assets().put_sprite(cell);
        }
    }
    // An empty room of cols x rows cells of 32 px, or one drawn in text.
    void room(int cols, int rows) {
        const std::string row(static_cast<size_t>(cols), '.');
        h().add_ascii_room("t", std::vector<std::string>(static_cast<size_t>(rows), row));
    }
    void room(const std::vector<std::string>& rows) { h().add_ascii_room("t", rows); }
    // A solid rectangle of a base kind (wall, platform, slope). The chaser's
    // solids are laid twice, as the monster kind and as the plain kind, since
    // its ground test asks the general one.
    void solid_rect(Variant v, const std::string& base, double x, double y, double w,
                    double hgt, bool flip = false) {
        auto put = [&](const std::string& kind) {
            Placement& p = h().add_object("t", kind, x, y, w, hgt);
            if (flip) p.xscale = -1;
        };
        put(base);
        if (v == Variant::monster) put("monster" + base);
    }
    Walker* start_body(Variant v, double x, double y, double grav = 0.5) {
        h().add_object("t", "collisiontest_body", x, y);
        h().start("t", false);
        auto* b = h().world().find_as<Walker>("collisiontest_body"_kind);
        if (b == nullptr) {
            ADD_FAILURE() << "no test body";
            return nullptr;
        }
        b->variant = v;
        b->grav = grav;
        b->vsp = 0;
        b->hsp = 0;
        return b;
    }
    bool overlaps(const Walker& b, Real px, Real py, KindRef kind) {
        return h().world().place_meeting(b, px, py, kind);
    }
};

constexpr Variant kAllVariants[] = {Variant::player, Variant::general, Variant::monster};

// ---- at rest and landing ----

TEST_F(CollisionTest, BodyAtRestStaysStillOnGround) {
    struct Case {
        Variant v;
        double grav;
        double x;
    } const cases[] = {{Variant::player, 0.5, 100},   {Variant::player, 0.75, 100.5},
                       {Variant::player, 0.3, 100.3}, {Variant::general, 0.5, 100},
                       {Variant::general, 1.0, 99.5}, {Variant::monster, 0.5, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(variant_name(c.v) + " grav " + std::to_string(c.grav));
        fresh();
        room(10, 6);
        solid_rect(c.v, "wall", 0, 160, 320, 32);
        Walker* b = start_body(c.v, c.x, 160 - kFeet, c.grav);
        ASSERT_NE(b, nullptr);
        for (int i = 0; i < 120; ++i) {
            h().step();
            ASSERT_EQ(b->y, Real(160 - kFeet)) << "step " << i;
            ASSERT_EQ(b->x, Real(c.x)) << "step " << i;
            ASSERT_TRUE(b->onground) << "step " << i;
            // Gravity builds up until a whole pixel is due, then the floor
            // takes it back.
            ASSERT_TRUE(b->vsp > 0 && b->vsp <= Real(0.5 + c.grav)) << "vsp " << b->vsp.v;
        }
    }
}

TEST_F(CollisionTest, FallingAtTheCapStopsDirectlyOnTheFloor) {
    struct Case {
        Variant v;
        double speed;  // the variant's cap, which gravity no longer raises
        double gap;    // free rows between the body and the floor
    } const cases[] = {{Variant::player, 20, 7},    {Variant::player, 20, 33},
                       {Variant::player, 20, 63},   {Variant::player, 20, 64},
                       {Variant::player, 20, 201},  {Variant::player, 20, 40.7},
                       {Variant::general, 10, 7},   {Variant::general, 10, 65},
                       {Variant::general, 10, 127}, {Variant::general, 10, 40.7},
                       {Variant::monster, 10, 33}};
    constexpr int kFloor = 320;
    for (const Case& c : cases) {
        SCOPED_TRACE(variant_name(c.v) + " gap " + std::to_string(c.gap));
        fresh();
        room(10, 11);
        solid_rect(c.v, "wall", 0, kFloor, 320, 32);
        Walker* b = start_body(c.v, 100, kFloor - kFeet - c.gap);
        ASSERT_NE(b, nullptr);
        b->vsp = c.speed;
        for (int steps = 0; steps < 100; ++steps) {
            h().step();
            ASSERT_FALSE(overlaps(*b, b->x, b->y, kWall));
            if (b->onground) break;
        }
        ASSERT_TRUE(b->onground);
        EXPECT_EQ(b->bbox().bottom, kFloor - 1);
        // The landing walk ran into the floor and zeroed vsp before gravity.
        EXPECT_EQ(b->vsp, Real(0.5));
        // Only the player is cut to a whole pixel; the walk kept the fraction.
        EXPECT_EQ(b->y == floor(b->y), c.v == Variant::player || c.gap == floor(c.gap).v);
    }
}

TEST_F(CollisionTest, VerticalSpeedStaysUnderCapPlusGravity) {
    struct Case {
        Variant v;
        double grav;
        double cap;
    } const cases[] = {{Variant::player, 0.75, 20}, {Variant::player, 0.5, 20},
                       {Variant::general, 0.5, 10}, {Variant::general, 0.75, 10},
                       {Variant::monster, 0.5, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(variant_name(c.v) + " grav " + std::to_string(c.grav));
        fresh();
        room(4, 4);
        Walker* b = start_body(c.v, 64, 0, c.grav);
        ASSERT_NE(b, nullptr);
        h().step(80);
        EXPECT_GE(b->top_vsp, Real(c.cap));
        EXPECT_LT(b->top_vsp, Real(c.cap + c.grav));
    }
}

// ---- one-way platforms ----

TEST_F(CollisionTest, PlatformsPassFromBelowAndLandFromAbove) {
    // Floor at 320, a platform 16 px tall at 128; the body jumps from the floor
    // through the platform and comes down on it.
    for (Variant v : kAllVariants) {
        SCOPED_TRACE(variant_name(v));
        fresh();
        room(10, 11);
        solid_rect(v, "wall", 0, 320, 320, 32);
        solid_rect(v, "platform", 32, 128, 256, 16);
        Walker* b = start_body(v, 160, 320 - kFeet);
        ASSERT_NE(b, nullptr);
        b->vsp = -17;  // rises about 290 px, well above the platform
        h().step();
        bool went_above = false;
        for (int i = 0; i < 120; ++i) {
            h().step();
            if (b->bbox().bottom < 128) went_above = true;
        }
        EXPECT_TRUE(went_above);
        EXPECT_TRUE(b->onground);
        EXPECT_EQ(b->bbox().bottom, 127);
    }
}

TEST_F(CollisionTest, PlatformsLetBodiesWalkThroughTheirSides) {
    for (Variant v : kAllVariants) {
        SCOPED_TRACE(variant_name(v));
        fresh();
        room(20, 8);
        solid_rect(v, "wall", 0, 224, 640, 32);
        // At the body's waist height, in its way.
        solid_rect(v, "platform", 200, 180, 64, 16);
        Walker* b = start_body(v, 100, 224 - kFeet);
        ASSERT_NE(b, nullptr);
        b->walk = 3;
        h().step(100);
        EXPECT_FALSE(b->was_blocked);
        EXPECT_EQ(b->x, Real(400));
        EXPECT_EQ(b->y, Real(224 - kFeet));
    }
}

TEST_F(CollisionTest, BodyOverlappingAPlatformFallsThroughIt) {
    for (Variant v : kAllVariants) {
        SCOPED_TRACE(variant_name(v));
        fresh();
        room(10, 11);
        solid_rect(v, "wall", 0, 320, 320, 32);
        solid_rect(v, "platform", 32, 100, 256, 16);
        // Straddles the platform: top 86, bottom 149.
        Walker* b = start_body(v, 160, 100);
        ASSERT_NE(b, nullptr);
        h().step(60);
        EXPECT_TRUE(b->onground);
        EXPECT_EQ(b->bbox().bottom, 319);
    }
}

TEST_F(CollisionTest, PlatformTestLooksAtEachPlatformOnItsOwn) {
    // The body overlaps one platform; a second lies just under its feet. Only
    // the overlapped one may be passed.
    room(10, 11);
    solid_rect(Variant::player, "platform", 32, 140, 256, 16);  // across the body
    solid_rect(Variant::player, "platform", 32, 200, 256, 16);  // under its feet
    Walker* b = start_body(Variant::player, 160, 200 - kFeet);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(solid(*b, b->x, b->y + 1));
    EXPECT_TRUE(solid(*b, b->x, b->y + 1));
    EXPECT_FALSE(solid(*b, b->x, b->y - 1));  // never from below
    EXPECT_FALSE(solid(*b, b->x, b->y));      // nor at its own height
    EXPECT_FALSE(solid_monster(*b, b->x, b->y + 1));
    EXPECT_TRUE(run().instancelist.empty());
}

TEST_F(CollisionTest, KindsSpecialisingWallAreWalls) {
    room(10, 6);
    h().add_object("t", "collisiontest_block", 0, 160, 320, 32);
    Walker* b = start_body(Variant::player, 100, 160 - kFeet);
    ASSERT_NE(b, nullptr);
    h().step(10);
    EXPECT_TRUE(b->onground);
    EXPECT_EQ(b->y, Real(160 - kFeet));
    EXPECT_TRUE(solid(*b, b->x, b->y + 1));
}

// ---- steps ----

TEST_F(CollisionTest, StepsUpToTheVariantsRangeAreClimbedWithoutLosingSpeed) {
    struct Case {
        Variant v;
        int rise;
        bool climbs;
    } const cases[] = {{Variant::player, 1, true},   {Variant::player, 4, true},
                       {Variant::player, 5, false},  {Variant::general, 3, true},
                       {Variant::general, 4, false}, {Variant::monster, 3, true},
                       {Variant::monster, 4, false}};
    constexpr int kFloor = 224;
    constexpr int kStepLeft = 300;
    for (const Case& c : cases) {
        SCOPED_TRACE(variant_name(c.v) + " rise " + std::to_string(c.rise));
        fresh();
        room(20, 8);
        solid_rect(c.v, "wall", 0, kFloor, 640, 32);
        solid_rect(c.v, "wall", kStepLeft, kFloor - c.rise, 64, c.rise);
        Walker* b = start_body(c.v, 100, kFloor - kFeet);
        ASSERT_NE(b, nullptr);
        b->walk = 4;
        if (c.climbs) {
            // Up the step, across it and down its far side in one stride.
            bool was_on_top = false;
            for (int i = 0; i < 80; ++i) {
                h().step();
                if (b->y == Real(kFloor - c.rise - kFeet)) was_on_top = true;
            }
            EXPECT_TRUE(was_on_top);
            EXPECT_FALSE(b->was_blocked);
            EXPECT_FALSE(b->left_ground);
            EXPECT_EQ(b->x, Real(100 + 80 * 4));
            EXPECT_EQ(b->y, Real(kFloor - kFeet));
        } else {
            h().step(80);
            EXPECT_TRUE(b->was_blocked);
            EXPECT_EQ(b->hsp, Real(0));
            EXPECT_EQ(b->bbox().right, kStepLeft - 1);
            EXPECT_EQ(b->y, Real(kFloor - kFeet));
        }
    }
}

TEST_F(CollisionTest, DeeperDropIsWalkedOffAndFallen) {
    // Off a 40 px ledge: the body leaves the ground, then lands below.
    room(20, 10);
    solid_rect(Variant::player, "wall", 0, 184, 300, 40);
    solid_rect(Variant::player, "wall", 0, 224, 640, 32);
    Walker* b = start_body(Variant::player, 250, 184 - kFeet);
    ASSERT_NE(b, nullptr);
    b->walk = 4;
    h().step(60);
    EXPECT_TRUE(b->left_ground);
    EXPECT_TRUE(b->onground);
    EXPECT_EQ(b->y, Real(224 - kFeet));
    EXPECT_FALSE(b->was_blocked);
}

// ---- slopes ----

TEST_F(CollisionTest, SlopesAreClimbedFromTheirLowEdgeAndDescended) {
    // A hill: a slope rising right, a flat top, a slope rising left.
    for (Variant v : {Variant::player, Variant::general}) {
        SCOPED_TRACE(variant_name(v));
        fresh();
        room({"....................",  //
              "....................",  //
              "....................",  //
              "....................",  //
              "....................",  //
              "....................",  //
              "......./##\\.........",  //
              "####################"});
        Walker* b = start_body(v, 100, 224 - kFeet);
        ASSERT_NE(b, nullptr);
        b->walk = 3;
        bool was_on_top = false;
        for (int i = 0; i < 100; ++i) {
            h().step();
            if (b->y == Real(192 - kFeet)) was_on_top = true;
            ASSERT_FALSE(overlaps(*b, b->x, b->y, kWall));
        }
        EXPECT_TRUE(was_on_top);
        EXPECT_FALSE(b->was_blocked);
        EXPECT_EQ(b->x, Real(400));
        EXPECT_EQ(b->y, Real(224 - kFeet));
        EXPECT_TRUE(b->onground);
    }
}

TEST_F(CollisionTest, SlopesUprightSideBlocksLikeAWall) {
    struct Case {
        bool rises_right;  // upright side on the right
        double start_x;
        double walk;
        int stop_edge;     // the body edge that ends next to the slope
    } const cases[] = {{true, 400, -3, 256},   // stops with its left edge at 256
                       {false, 60, 3, 223}};   // stops with its right edge at 223
    for (const Case& c : cases) {
        for (Variant v : kAllVariants) {
            SCOPED_TRACE(variant_name(v) + (c.rises_right ? " rising right" : " rising left"));
            fresh();
            room(20, 8);
            solid_rect(v, "wall", 0, 224, 640, 32);
            // 32 x 64, the full height of the body.
            solid_rect(v, "slope", 224, 160, 32, 64, !c.rises_right);
            Walker* b = start_body(v, c.start_x, 224 - kFeet);
            ASSERT_NE(b, nullptr);
            b->walk = c.walk;
            h().step(80);
            EXPECT_TRUE(b->was_blocked);
            EXPECT_EQ(b->y, Real(224 - kFeet));
            if (c.rises_right)
                EXPECT_EQ(b->bbox().left, c.stop_edge);
            else
                EXPECT_EQ(b->bbox().right, c.stop_edge);
        }
    }
}

TEST_F(CollisionTest, WideSlopeIsClimbedAlongItsLine) {
    // 128 x 32, rising left: m = 31 / 127, so the surface under the body's
    // left edge L' lies at 192 + round(31 * (L' - 64) / 127).
    room(16, 8);
    solid_rect(Variant::player, "wall", 0, 224, 512, 32);
    solid_rect(Variant::player, "slope", 64, 192, 128, 32, true);
    Walker* b = start_body(Variant::player, 300, 224 - kFeet);
    ASSERT_NE(b, nullptr);
    b->walk = -2;
    for (int i = 0; i < 60; ++i) {
        h().step();
        const BBox bb = b->bbox();
        if (bb.left >= 64 && bb.left <= 191) {
            const int surface =
                192 + static_cast<int>(std::floor(31.0 * (bb.left - 64) / 127 + 0.5));
            ASSERT_EQ(bb.bottom, surface - 1) << "left " << bb.left;
        }
    }
    EXPECT_FALSE(b->was_blocked);
}

TEST_F(CollisionTest, SlopeAndUprightSideProbes) {
    room({"........",  //
          "........",  //
          "........",  //
          "........",  //
          "........",  //
          "........",  //
          "...../..",  //
          "########"});
    // Slope cell: 160..191 x 192..223, surface under a right edge r at 223 - (r - 160).
    Walker* b = start_body(Variant::player, 160, 0);
    ASSERT_NE(b, nullptr);
    // Right edge 173: the surface is at 210, so a bottom of 209 stands on it.
    b->y = 209 - 49;
    EXPECT_TRUE(slope(*b));
    EXPECT_FALSE(check_slope_player(*b));
    EXPECT_FALSE(check_slope(*b, kSlope));
    EXPECT_TRUE(check_slope_at(*b, b->x, b->y + 1, kSlope));
    EXPECT_FALSE(check_slope(*b, kMonsterSlope));
    EXPECT_FALSE(solid(*b, b->x, b->y));
    EXPECT_TRUE(solid(*b, b->x, b->y + 1));

    // On the floor right of the slope: the upright side is met only when
    // facing it.
    b->x = 192 + kHalfW;
    b->y = 224 - kFeet;
    EXPECT_FALSE(slope(*b));
    b->xscale = -1;
    EXPECT_TRUE(solid_slope(*b, b->x - 1, b->y));
    b->xscale = 1;
    EXPECT_FALSE(solid_slope(*b, b->x - 1, b->y));
    // Not touching any slope.
    b->xscale = -1;
    EXPECT_FALSE(solid_slope(*b, b->x + 40, b->y));
}

// ---- the chaser's own solids ----

TEST_F(CollisionTest, ChaserGroundIsFoundWithTheGeneralTest) {
    struct Case {
        std::vector<std::string> kinds;  // what the floor is made of
        bool onground;
    } const cases[] = {{{"monsterwall"}, false},
                       {{"monsterwall", "wall"}, true},
                       {{"monsterplatform"}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kinds.front() + (c.kinds.size() > 1 ? " + wall" : ""));
        fresh();
        room(10, 6);
        for (const std::string& k : c.kinds) h().add_object("t", k, 0, 160, 320, 32);
        Walker* b = start_body(Variant::monster, 100, 160 - kFeet);
        ASSERT_NE(b, nullptr);
        for (int i = 0; i < 30; ++i) {
            h().step();
            ASSERT_EQ(b->y, Real(160 - kFeet));
            ASSERT_EQ(b->onground, c.onground);
        }
    }
}

TEST_F(CollisionTest, ChaserIgnoresPlainSolidsWhileMoving) {
    room(10, 11);
    solid_rect(Variant::player, "wall", 0, 160, 320, 32);
    solid_rect(Variant::player, "wall", 0, 320, 320, 32);
    h().add_object("t", "monsterwall", 0, 320, 320, 32);
    Walker* b = start_body(Variant::monster, 100, 160 - kFeet);
    ASSERT_NE(b, nullptr);
    h().step(60);
    EXPECT_EQ(b->bbox().bottom, 319);
}

}  // namespace
}  // namespace vt
