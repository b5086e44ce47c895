// The sprint: its speed ramp, the dash attack, skids, splats and wall clings.
#include <gtest/gtest.h>

#include <vector>

#include "fixtures/player/fixture.h"
#include "level/destroyables.h"

namespace vt::test {
namespace {

const std::vector<std::string> kRunway = {
    "................................................................................",
    "..A.............................................................................",
    "................................................................................",
    "################################################################################",
};

// A runway ending in a wall tall enough to cling to.
const std::vector<std::string> kWallAhead = {
    ".......#....",
    ".......#....",
    ".......#....",
    ".......#....",
    "..A....#....",
    ".......#....",
    "############",
};

class SprintTest : public PlayerFixture {
protected:
    // From rest, holds dash (and right) until the sprint has begun.
    void begin_sprint() {
        h.hold({kDash, kRight});
        h.step(2);
        ASSERT_TRUE(in(PlayerState::dash));
        ASSERT_EQ(p->movespeed, 4);
    }
};

TEST_F(SprintTest, GroundSpeedClimbsByPointFourAndRestsAtTenOnTheFifteenthStep) {
    start(kRunway);
    settle();
    begin_sprint();

    for (int n = 1; n <= 25; ++n) {
        h.step();
        ASSERT_TRUE(in(PlayerState::dash));
        ASSERT_TRUE(p->onground);
        const double expected = n < 15 ? 4 + 0.4 * n : 10;
        EXPECT_NEAR(p->movespeed.v, expected, 1e-9) << "ground step " << n;
    }
}

TEST_F(SprintTest, DashAttackAddsPointSixPastTenThenFallsBackToTen) {
    start(kRunway);
    settle();
    begin_sprint();
    h.step(20);
    ASSERT_EQ(p->movespeed, 10);

    h.hold({kDash, kRight, kAttack});
    h.step();  // sampled; the next step strikes
    std::vector<double> attack, after;
    for (int steps = 0; after.size() < 5; ++steps) {
        ASSERT_LT(steps, 60) << "the attack never ended";
        h.step();
        ASSERT_LT(attack.size(), 40u) << "the attack never ended";
        if (in(PlayerState::dashattack)) {
            ASSERT_TRUE(after.empty());
            attack.push_back(p->movespeed.v);
        } else {
            ASSERT_TRUE(in(PlayerState::dash));
            after.push_back(p->movespeed.v);
        }
    }
    // The step that starts the attack is still a sprint step: nothing added.
    ASSERT_GE(attack.size(), 4u);
    EXPECT_NEAR(attack[0], 10.0, 1e-9);
    EXPECT_NEAR(attack[1], 10.6, 1e-9);
    EXPECT_NEAR(attack[2], 11.2, 1e-9);
    for (size_t i = 3; i < attack.size(); ++i) EXPECT_NEAR(attack[i], 11.2, 1e-9);
    // The step that ends the attack still adds nothing: 11.2 is not below 11.
    const std::vector<double> falling = {11.2, 10.8, 10.4, 10.0, 10.0};
    for (size_t i = 0; i < falling.size(); ++i) EXPECT_NEAR(after[i], falling[i], 1e-9) << i;
}

TEST_F(SprintTest, TurningSkidsToAStopThenSprintsTheOtherWayAtSix) {
    start(kRunway);
    settle();
    begin_sprint();
    h.step(20);

    h.hold({kDash, kLeft});
    ASSERT_TRUE(step_until([&] { return in(PlayerState::dashskid); }, 5));
    EXPECT_EQ(sprite(), "spr_player_sprintslidebooststart");
    const Real skid_x = p->x;
    ASSERT_TRUE(step_until([&] { return !in(PlayerState::dashskid); }, 60));
    EXPECT_TRUE(in(PlayerState::dash));
    EXPECT_EQ(p->xscale, -1);
    EXPECT_EQ(p->movespeed, 6);
    EXPECT_GT(p->x, skid_x);  // the skid slid on the old way
}

TEST_F(SprintTest, ReleasingOnTheGroundSkidsToNormal) {
    start(kRunway);
    settle();
    begin_sprint();
    h.step(20);

    h.hold({kRight});
    h.step(2);
    ASSERT_TRUE(in(PlayerState::dashskid));
    EXPECT_EQ(sprite(), "spr_player_sprintend");
    EXPECT_EQ(p->movespeed, 8);
    EXPECT_EQ(p->dashing, 0);
    ASSERT_TRUE(step_until([&] { return in(PlayerState::normal); }, 40));
}

// Releasing dash and pressing jump in one step leaves the skid showing the
// sprint-jump picture; it must still end rather than hold the player forever.
TEST_F(SprintTest, SprintJumpInTheSameStepAsTheReleaseStillEndsTheSkid) {
    start(kRunway);
    settle();
    begin_sprint();
    h.step(10);

    h.hold({kRight, kJump});
    h.step(2);
    ASSERT_TRUE(in(PlayerState::dashskid));
    EXPECT_EQ(sprite(), "spr_player_sprintjump");
    EXPECT_LT(p->vsp, 0);
    ASSERT_TRUE(step_until([&] { return !in(PlayerState::dashskid); }, 60));
    h.release_all();
    ASSERT_TRUE(step_until([&] { return in(PlayerState::normal) && p->onground; }, 120));
}

TEST_F(SprintTest, RunningIntoAWallOnTheGroundSplatsAndHangsUntilTheAnimationEnds) {
    start(kWallAhead);
    settle();
    begin_sprint();
    ASSERT_TRUE(step_until([&] { return !in(PlayerState::dash); }, 120));
    ASSERT_TRUE(in(PlayerState::bump));
    EXPECT_EQ(sprite(), "spr_player_wallsplat");
    EXPECT_EQ(p->dashing, 0);

    int hanging = 0;
    while (in(PlayerState::bump) && hanging < 60) {
        h.step();
        ++hanging;
    }
    // Six pictures at 0.25: the last one comes up on the 20th step.
    EXPECT_EQ(hanging, 20);
    EXPECT_TRUE(in(PlayerState::jump));
}

TEST_F(SprintTest, ABreakableBlockAheadNeitherSplatsNorClings) {
    h.add_ascii_room("testroom", kRunway);
    h.add_object("testroom", "destroyable", 320, 64);  // on the floor, in the way
    h.start("testroom");
    p = the_player();
    settle();
    ASSERT_EQ(count(kDestroyables), 1);
    begin_sprint();
    ASSERT_TRUE(step_until([&] { return count(kDestroyables) == 0; }, 120));
    h.step(10);
    EXPECT_TRUE(in(PlayerState::dash));
    EXPECT_GT(p->x, 400) << "ran on through where the block stood";
}

TEST_F(SprintTest, SprintingIntoAWallInTheAirClingsAtOnceAndTheWallJumpResumesTheSprint) {
    start(kWallAhead);
    settle();
    begin_sprint();
    h.hold({kDash, kRight, kJump});
    ASSERT_TRUE(step_until([&] { return !in(PlayerState::dash); }, 120));
    ASSERT_TRUE(in(PlayerState::walljump));
    EXPECT_FALSE(p->onground);
    EXPECT_EQ(p->dashing, 1);
    EXPECT_NEAR(p->vsp.v, -1 + 0.2, 1e-9) << "a small hop, then the cling's own gravity";

    press({kDash, kRight});
    h.hold({kDash, kRight, kJump});
    ASSERT_TRUE(step_until([&] { return !in(PlayerState::walljump); }, 5));
    EXPECT_TRUE(in(PlayerState::dash));
    EXPECT_EQ(sprite(), "spr_player_sprintjump");
    EXPECT_NEAR(p->vsp.v, -13 + 0.5, 1e-9);

    const Real wall_x = p->x;
    h.step(3);
    EXPECT_EQ(p->xscale, -1);
    EXPECT_LT(p->x, wall_x);
    EXPECT_TRUE(in(PlayerState::dash));
}

}  // namespace
}  // namespace vt::test
