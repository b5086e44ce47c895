// Damage and kills: the two hurt routines, the hurting and kill hitboxes,
// spikes.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "display/camera.h"
#include "enemies/baddie.h"
#include "enemies/damage.h"
#include "enemies/killeffects.h"
#include "enemies/spike.h"
#include "fixtures/enemies/fixture.h"

namespace vt::test {
namespace {

// The rows are cells of 32 pixels. The player starts at the A, and the floor's top lies at 6 * 32
// = 192. The player's mask reaches 49 pixels below y, so a settled player stands at y = 142.
const std::vector<std::string> kFloor = {
    "....................", "..A.................", "....................",
    "....................", "....................", "....................",
    "####################",
};

class DamageTest : public EnemyFixture {
protected:
    // A source of a hit standing `dx` from the player.
    const Entity& source_at(Real dx) {
        // Only x is set, so the side of the hit is all a test chooses. The one entity is reused: a
        // second call moves the source that an earlier reference still names.
        src_.x = p->x + dx;
        return src_;
    }

private:
    Entity src_;
};

TEST_F(DamageTest, WhatEachRoutineSpares) {
    start(kFloor, "butcher_3");
    settle();
    struct Case {
        PlayerState state;
        bool invulnerable;
        bool by_enemy;  // hurtPlayer hurts
        bool by_spike;  // hurtSpike hurts
    };
    // Each row is tried against both routines. They part at the three body slam states, which
    // spare the player from hurtPlayer but not from hurtSpike. Climbing back up, being frozen and
    // being invulnerable spare the player from both.
    const std::vector<Case> cases = {
        {PlayerState::normal, false, true, true},
        {PlayerState::dash, false, true, true},
        {PlayerState::dashattack, false, true, true},
        {PlayerState::slap, false, true, true},
        {PlayerState::bodyslamstart, false, false, true},
        {PlayerState::bodyslamfall, false, false, true},
        {PlayerState::bodyslamland, false, false, true},
        {PlayerState::climbbackup, false, false, false},
        {PlayerState::frozen, false, false, false},
        {PlayerState::normal, true, false, false},
    };
    const Entity& src = source_at(-30);
    for (const Case& c : cases) {
        for (bool spike : {false, true}) {
            // A hit leaves behind the hurt state, a health of 7 and invulnerability, so all three
            // are put back before each call. Without that, the first hit would decide the outcome
            // of the cases after it.
            p->enter(c.state);
            p->inv_frames = c.invulnerable;
            run().p1_hp = 8;
            if (spike) hurtSpike(src);
            else hurtPlayer(src);
            const bool hurt = spike ? c.by_spike : c.by_enemy;
            EXPECT_EQ(in(PlayerState::hurt), hurt) << "state " << static_cast<int>(c.state) << (spike ? " spike" : " enemy");
            EXPECT_EQ(run().p1_hp, hurt ? 7 : 8);
        }
    }
}

struct KnockCase {
    const char* room;
    double dx;  // source from the player
    bool spike;
    double hsp;
    double hp;
    int stars;
};

void PrintTo(const KnockCase& c, std::ostream* os) {
    *os << c.room << " dx " << c.dx << (c.spike ? " spike" : " enemy");
}

class KnockTest : public DamageTest, public ::testing::WithParamInterface<KnockCase> {};

TEST_P(KnockTest, AHitKnocksAwayFromTheSourceAndCostsHealthOutsideTheTutorial) {
    const KnockCase c = GetParam();
    start(kFloor, c.room);
    settle();
    const Entity& src = source_at(c.dx);
    if (c.spike) hurtSpike(src);
    else hurtPlayer(src);
    // The push depends on the side, not on the distance: a source 30 pixels or 1 pixel to the left
    // gives 5, one to the right gives -5, and one at the same x gives 0, leaving just the upward
    // -6.
    EXPECT_EQ(p->hsp, c.hsp);
    EXPECT_EQ(p->vsp, -6);
    EXPECT_TRUE(in(PlayerState::hurt));
    EXPECT_EQ(sprite(), "spr_player_hurt");
    EXPECT_EQ(p->image_index, 0);
    EXPECT_TRUE(static_cast<bool>(p->inv_frames));
    EXPECT_EQ(run().p1_hp, c.hp);
    EXPECT_EQ(count(kStar), c.stars);
}

// PP_2 leaves health at 8 while the other two rooms take one point. The three stars go with
// hurtPlayer in either kind of room; hurtSpike throws none.
INSTANTIATE_TEST_SUITE_P(Hits, KnockTest,
                         ::testing::Values(KnockCase{"PP_2", -30, false, 5, 8, 3},
                                           KnockCase{"PP_2", 30, true, -5, 8, 0},
                                           KnockCase{"butcher_3", 30, false, -5, 7, 3},
                                           KnockCase{"butcher_3", 0, false, 0, 7, 3},
                                           KnockCase{"afterdemo_playground", -1, true, 5, 7, 0}));

TEST_F(DamageTest, AHitThatTakesTheLastHealthHurtsFirstThenKills) {
    start(kFloor, "butcher_3");
    settle();
    run().p1_hp = 1;
    hurtPlayer(source_at(10));
    EXPECT_TRUE(in(PlayerState::hurt));
    // hurtPlayer has already brought health from 1 to 0, yet the player is in the hurt state. The
    // change to dead comes in the following step, so code that runs right after a fatal hit still
    // sees hurt.
    h.step();
    EXPECT_TRUE(in(PlayerState::dead));
}

struct ContactCase {
    const char* kind;
    const char* room;
    bool hurts;
    double hp;
};

void PrintTo(const ContactCase& c, std::ostream* os) { *os << c.kind << " in " << c.room; }

class ContactTest : public DamageTest, public ::testing::WithParamInterface<ContactCase> {};

TEST_P(ContactTest, TouchingAnEnemyHurtsOnlyThroughAHurtingHitbox) {
    const ContactCase c = GetParam();
    start(kFloor, c.room);
    settle();
    // Spawned at the player's own position, so whether a hit follows rests on the kind alone. A
    // health of 7 after two steps also shows that lasting contact does not cost a point per step.
    spawn(KindRef::named(c.kind), p->x, p->y);
    h.step(2);
    EXPECT_EQ(in(PlayerState::hurt), c.hurts) << c.kind;
    EXPECT_EQ(run().p1_hp, c.hp);
    EXPECT_EQ(count(kStar), c.hurts ? 3 : 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ContactTest,
                         ::testing::Values(ContactCase{"forknight", "PP_4", true, 8},
                                           ContactCase{"forknight", "butcher_5", true, 7},
                                           ContactCase{"tutorialknight", "butcher_5", true, 7},
                                           ContactCase{"olivefly", "butcher_5", true, 7},
                                           ContactCase{"cheeseslime", "butcher_5", false, 8},
                                           ContactCase{"tutorialslime", "PP_5", false, 8}),
                         [](const auto& info) {
                             return std::string(info.param.kind) + "_" + info.param.room;
                         });

// The player posed beside a tutorial slime, `gap` empty pixels between the
// player's mask and the slime's kill hitbox (x - 24 .. x + 23).
struct ReachCase {
    PlayerState state;
    int frame;
    int gap;
    bool kills;
};

void PrintTo(const ReachCase& c, std::ostream* os) {
    *os << "state " << static_cast<int>(c.state) << " frame " << c.frame << " gap " << c.gap;
}

class ReachTest : public DamageTest, public ::testing::WithParamInterface<ReachCase> {};

TEST_P(ReachTest, AttacksKillWithinTheirReach) {
    const ReachCase c = GetParam();
    start(kFloor, "butcher_3");
    settle();
    const Real slime_x = 400, slime_y = p->y;
    pose([=](Player& pl) {
        pl.enter(c.state);
        if (c.state == PlayerState::slap) pl.sprite_index = pl.spr_slap1;
        pl.image_index = c.frame;
        // The 38 is the 24 pixels of hitbox left of the slime's x, the 13 of mask right of the
        // player's, and one more to make them neighbours. With gap 13 the player is at 349 and the
        // mask ends at 362, while the hitbox begins at 376.
        pl.x = slime_x - 38 - c.gap;
        pl.y = slime_y;
        pl.hsp = 0;
        pl.vsp = 0;
    });
    spawn(kTutorialSlime, slime_x, slime_y);
    bool killed = false;
    // Stopping at the kill keeps things as that step left them, so the flash and the shake of
    // exactly 15 are read before further steps can change them. A case that must not kill goes
    // through all three steps.
    for (int i = 0; i < 3 && !killed; ++i) {
        h.step();
        killed = count(kTutorialSlime) == 0;
    }
    EXPECT_EQ(killed, c.kills);
    if (!killed) return;
    EXPECT_TRUE(static_cast<bool>(p->flash)) << "the killer flashes";
    EXPECT_EQ(the_camera()->shake, 15);
    EXPECT_EQ(count(kBaddieDead), 1);
}

// The pairs 13 and 14 for the dash attack and 5 and 6 for the slap pin the last pixel of reach.
// Slap frames 2 and 3 kill, while 1 and 4 fail even with an overlap of 5 pixels, written as a gap
// of -5.
INSTANTIATE_TEST_SUITE_P(
    States, ReachTest,
    ::testing::Values(ReachCase{PlayerState::dashattack, 0, 13, true},
                      ReachCase{PlayerState::dashattack, 0, 14, false},
                      ReachCase{PlayerState::bodyslamstart, 0, 13, true},
                      ReachCase{PlayerState::bodyslamfall, 0, 13, true},
                      ReachCase{PlayerState::bodyslamland, 0, 0, true},
                      ReachCase{PlayerState::dash, 0, -10, false},
                      ReachCase{PlayerState::normal, 0, -10, false},
                      ReachCase{PlayerState::slap, 2, 5, true},
                      ReachCase{PlayerState::slap, 3, 5, true},
                      ReachCase{PlayerState::slap, 2, 6, false},
                      ReachCase{PlayerState::slap, 1, -5, false},
                      ReachCase{PlayerState::slap, 4, -5, false}));

TEST_F(DamageTest, ASlapBesideAnEnemyKillsIt) {
    start(kFloor, "butcher_3");
    settle();
    // Walking into the player: a slime has nothing that hurts.
    spawn<Baddie>(kCheeseSlime, p->x + 40, p->y)->xscale = -1;
    press({kAttack});
    h.release_all();
    ASSERT_TRUE(step_until([&] { return count(kCheeseSlime) == 0; }, 30));
    EXPECT_EQ(run().collect, 50);
}

TEST_F(DamageTest, ABodySlamKillsAKnightWithoutItsForkHurting) {
    start({"....................", "....................", "....................",
           "..A.................", "....................", "....................",
           "....................", "....................", "####################"},
          "butcher_3");
    settle();
    h.hold({kJump});
    h.step(12);
    h.hold({kJump, kDown});
    h.step(2);
    ASSERT_TRUE(in(PlayerState::bodyslamstart));
    h.release_all();
    // The floor's top is at 8 * 32 = 256 in this taller room, so y = 206 sets the knight on it,
    // straight below the falling player.
    spawn(kTutorialKnight, p->x, 256 - 50);
    bool hurt = false;
    const bool killed = step_until(
        [&] {
            // The state is looked at in each step, before the count, so a brief hurt on the way
            // down or in the very step of the kill is remembered even if it is over by the end.
            hurt = hurt || in(PlayerState::hurt);
            return count(kTutorialKnight) == 0;
        },
        120);
    EXPECT_TRUE(killed);
    EXPECT_FALSE(hurt);
    EXPECT_EQ(run().p1_hp, 8);
}

TEST_F(DamageTest, AKnightKilledInAStepNoLongerHurtsInThatStep) {
    start(kFloor, "butcher_3");
    settle();
    const Real floor_y = p->y;
    int steps = 0;
    // Far away, then in one step deep inside the fork's reach, dash-attacking.
    pose([&](Player& pl) {
        pl.enter(PlayerState::dashattack);
        // The callback runs once per step and counts its own runs, which is why it captures by
        // reference. The first run puts the player 300 pixels from the knight and the second 37,
        // so contact begins in the second of the two steps below.
        pl.x = ++steps == 1 ? 100 : 400 - 37;
        pl.y = floor_y;
        pl.hsp = 0;
        pl.vsp = 0;
    });
    spawn<Baddie>(kForkKnight, 400, floor_y)->xscale = -1;
    h.step(2);
    EXPECT_EQ(count(kForkKnight), 0);
    EXPECT_EQ(run().p1_hp, 8);
    EXPECT_EQ(count(kStar), 2) << "the kill's stars only";
}

// A spike cell at (400, 64); the player's mask spans x - 14 .. x + 13 and
// y - 14 .. y + 49.
struct SpikeCase {
    const char* where;
    double x, y;
    PlayerState state;
    bool invulnerable;
    bool hurts;
};

void PrintTo(const SpikeCase& c, std::ostream* os) { *os << c.where; }

class SpikeTest : public DamageTest, public ::testing::WithParamInterface<SpikeCase> {};

TEST_P(SpikeTest, ASpikeHurtsOnTouchFromAnySideEvenASlammingPlayer) {
    const SpikeCase c = GetParam();
    start(kFloor, "butcher_3");
    settle();
    pose([=](Player& pl) {
        pl.enter(c.state);
        pl.inv_frames = c.invulnerable;
        pl.x = c.x;
        pl.y = c.y;
        pl.hsp = 0;
        pl.vsp = 0;
    });
    spawn(kSpike, 400, 64);
    h.step();
    EXPECT_EQ(in(PlayerState::hurt), c.hurts) << c.where;
    EXPECT_EQ(run().p1_hp, c.hurts ? 7 : 8) << "one step hurts at most once";
    EXPECT_EQ(count(kStar), 0) << "the touch is the harsh routine";
}

// The cell covers 400 to 431 across and 64 to 95 down, and a mask lying right against it counts as
// touching. At x = 386 the mask ends at 399 and the spike hurts; at 385 it ends at 398, which
// leaves one empty pixel, and it does not. 446 and 447, and 110 and 111, mark the same limit on
// two other sides.
INSTANTIATE_TEST_SUITE_P(
    Sides, SpikeTest,
    ::testing::Values(SpikeCase{"left", 386, 74, PlayerState::bodyslamfall, false, true},
                      SpikeCase{"left_apart", 385, 74, PlayerState::bodyslamfall, false, false},
                      SpikeCase{"right", 446, 74, PlayerState::normal, false, true},
                      SpikeCase{"right_apart", 447, 74, PlayerState::normal, false, false},
                      SpikeCase{"above", 416, 14, PlayerState::bodyslamfall, false, true},
                      SpikeCase{"below", 416, 110, PlayerState::jump, false, true},
                      SpikeCase{"below_apart", 416, 111, PlayerState::jump, false, false},
                      SpikeCase{"inside", 416, 60, PlayerState::normal, false, true},
                      SpikeCase{"invulnerable", 416, 60, PlayerState::normal, true, false},
                      SpikeCase{"climbing_back", 416, 60, PlayerState::climbbackup, false, false},
                      SpikeCase{"frozen", 416, 60, PlayerState::frozen, false, false}),
    [](const auto& info) { return std::string(info.param.where); });

TEST_F(DamageTest, AStretchedSpikeCoversEveryCell) {
    // The room is put together by hand because the spike has to be placed in it before it starts.
    // The fixture's own start is bypassed, so p is set here too.
    h.add_ascii_room("butcher_3", kFloor);
    h.add_object("butcher_3", "spike", 320, 160, 128, 32);
    h.start("butcher_3");
    p = the_player();
    auto* s = first(kSpike);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->image_xscale, 4);
    // Over the fourth cell, one pixel into it.
    pose([](Player& pl) {
        // The mask spans 426 to 453, and the fourth cell begins at 320 + 3 * 32 = 416, so the
        // first three cells, ending at 415, can't cause the hit.
        pl.x = 440;
        pl.y = 160 - 49;
        pl.vsp = 0;
    });
    h.step();
    EXPECT_TRUE(in(PlayerState::hurt)) << "the fourth cell hurts too";
}

}  // namespace
}  // namespace vt::test
