// Props: the bouncing chair, the secret room's creature spawner and the
// playground's late knight.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "enemies/baddie.h"
#include "engine/world.h"
#include "harness.h"
#include "level/pepchair.h"
#include "level/pizzaboxcreature.h"
#include "level/titlecreature.h"
#include "level/tutorialskip.h"
#include "world/runstate.h"

namespace vt {
namespace {

// 640 x 192, floor top at 160, the player well away on the left.
const std::vector<std::string> kFlat = {
    "....................",
    "....................",
    "....................",
    ".A..................",
    "....................",
    "####################",
};

// A chair dropped over the floor of room "a" (a twin room "b" to leave to).
PepChair* chair_room(test::Harness& h, double x = 400) {
    h.add_ascii_room("a", kFlat);
    h.add_ascii_room("b", kFlat);
    h.add_object("a", "pepchair", x, 60);
    h.start("a");
    return h.world().find_as<PepChair>(kPepChair);
}

// Steps until the chair bounces; false when it never does.
bool to_bounce(test::Harness& h, const PepChair& c) {
    for (int i = 0; i < 120 && c.chairb == 0; ++i) h.step();
    return c.chairb == 1;
}

TEST(PepChair, StartsFallingWithADriftInItsRange) {
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        test::Harness h(seed);
        PepChair* c = chair_room(h);
        ASSERT_NE(c, nullptr);
        EXPECT_GE(c->hsp, -2);
        EXPECT_LT(c->hsp, 4);
        EXPECT_EQ(c->grav, 0.9);
        EXPECT_FALSE(c->onground);
        EXPECT_EQ(c->depth, 2);
        EXPECT_EQ(c->image_speed, 0);
    }
}

// The landing drift decides the flight: none leaves right at 6 a step, any
// other leaves six times as fast.
TEST(PepChair, BounceSpeedFromTheLandingDrift) {
    struct Case {
        double drift, flight;
    };
    for (const Case& c : {Case{0, 6}, Case{-2, -12}, Case{1.5, 9}}) {
        SCOPED_TRACE(c.drift);
        test::Harness h;
        PepChair* ch = chair_room(h);
        ASSERT_NE(ch, nullptr);
        ch->hsp = c.drift;
        ASSERT_TRUE(to_bounce(h, *ch));
        EXPECT_EQ(ch->hsp, c.flight);
        EXPECT_EQ(ch->image_index, 1);
        EXPECT_EQ(ch->grav, 0.5);
        EXPECT_TRUE(recorded(run().saveroom, ch->id));
        const Real x0 = ch->x;
        h.step();
        EXPECT_EQ(ch->x - x0, c.flight);
    }
}

TEST(PepChair, BouncesOnceFliesThroughTheFloorAndNeverReturns) {
    test::Harness h;
    PepChair* chair = chair_room(h, 100);
    ASSERT_NE(chair, nullptr);
    chair->hsp = 0;  // a slow flight, so it drops out through the floor
    ASSERT_TRUE(to_bounce(h, *chair));
    const Id id = chair->id;
    // The bounce step already moves it: vsp -11, then the fall adds 0.5.
    EXPECT_EQ(chair->vsp, -10.5);

    Real lowest = chair->y, prev_vsp = chair->vsp;
    bool removed = false;
    for (int i = 0; i < 200 && !removed; ++i) {
        h.step();
        removed = !h.world().exists(kPepChair);
        if (removed) break;
        EXPECT_EQ(chair->hsp, 6);
        EXPECT_GE(chair->vsp, prev_vsp);  // no second bounce: the fall only speeds up
        EXPECT_LE(chair->vsp, 20);
        prev_vsp = chair->vsp;
        lowest = max(lowest, chair->y);
    }
    EXPECT_GT(lowest, 160);  // below the floor's top
    EXPECT_TRUE(removed);
    EXPECT_TRUE(recorded(run().saveroom, id));

    for (const char* room : {"b", "a"}) {
        h.world().goto_room(room);
        h.step();
    }
    ASSERT_EQ(h.world().room(), "a");
    EXPECT_FALSE(h.world().exists(kPepChair));
}

TEST(TutorialSkip, OneCreatureEveryStepOnItsSpotUpToItsBound) {
    test::Harness h;
    h.add_ascii_room("a", kFlat);
    h.add_object("a", "tutorialskip", 300, 120);
    h.start("a");
    World& w = h.world();
    h.step(5);
    ASSERT_EQ(w.count(kPizzaBoxCreature), 5);
    for (Entity* c : w.all_of(kPizzaBoxCreature)) {
        EXPECT_EQ(c->x, 300);
        EXPECT_EQ(c->y, 120);
        EXPECT_EQ(c->depth, 2);
        EXPECT_EQ(c->sprite_index->name, "spr_pizzaboxcreature");
    }
    // Spawned a step apart, they show different moments of the animation.
    auto all = w.all_of(kPizzaBoxCreature);
    EXPECT_NE(all[0]->image_index, all[1]->image_index);
    const Id first = all[0]->id, fifth = all.back()->id;

    const int bound = static_cast<int>(TutorialSkip::kMaxCreatures);
    h.step(bound + 50);
    EXPECT_EQ(w.count(kPizzaBoxCreature), bound);
    // The oldest made way for the new ones.
    EXPECT_EQ(w.find_by_id(first), nullptr);
    EXPECT_EQ(w.find_by_id(fifth), nullptr);
    const Id newest = w.all_of(kPizzaBoxCreature).back()->id;
    h.step();
    EXPECT_EQ(w.count(kPizzaBoxCreature), bound);
    EXPECT_NE(w.find_by_id(newest), nullptr);
}

TEST(TitleCreature, PlaysItsAnimationAtAQuarterFramePerStep) {
    test::Harness h;
    h.add_ascii_room("a", kFlat);
    h.add_object("a", "titlecreature", 300, 159);
    h.start("a");
    Entity* c = h.world().find(kTitleCreature);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->sprite_index->name, "spr_titlecreature");
    h.step(8);
    EXPECT_EQ(c->image_index, 2);
}

TEST(AfterDemo, AFlashingKnightExactlyAMinuteIntoThePlayground) {
    test::Harness h;
    std::vector<std::string> rows(17, std::string(30, '.'));
    rows[10][2] = 'A';
    rows[16] = std::string(30, '#');
    h.add_ascii_room("afterdemo_playground", rows);
    h.add_object("afterdemo_playground", "afterdemo", 10, 10);
    h.start("afterdemo_playground");
    World& w = h.world();
    h.step(3599);
    EXPECT_FALSE(w.exists(kTutorialKnight));
    h.step();
    auto* k = w.find_as<Baddie>(kTutorialKnight);
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->x, 480);
    EXPECT_EQ(k->y, 125);
    EXPECT_EQ(k->depth, -2);
    EXPECT_EQ(k->flash, 1);
    h.step(600);
    EXPECT_EQ(w.count(kTutorialKnight), 1);
}

}  // namespace
}  // namespace vt
