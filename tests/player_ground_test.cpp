// Walking, jumping, crouching, clinging to walls and the hurt knock-back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "enemies/damage.h"
#include "fixtures/player/fixture.h"
#include "player/effects.h"

namespace vt::test {
namespace {

// The floor's top is at y 192, so a standing player has y 142.
const std::vector<std::string> kFlat = {
    "....................",
    "....................",
    "....................",
    "..A.................",
    "....................",
    "....................",
    "####################",
};
constexpr int kStandY = 192 - kFeet;

class GroundTest : public PlayerFixture {};

// The walk's pick-up: half a pixel a step from a standstill, so the top
// speed of 4 comes on the eighth step of walking and not before.
TEST_F(GroundTest, WalkingGainsHalfAPixelAStepAndReachesFourOnTheEighthStep) {
    start(kFlat);
    settle();
    h.hold({kRight});
    h.step();  // sampled; the next step walks
    std::vector<double> speeds;
    for (int i = 0; i < 10; ++i) {
        h.step();
        speeds.push_back(p->movespeed.v);
    }
    EXPECT_EQ(speeds, (std::vector<double>{0.5, 1, 1.5, 2, 2.5, 3, 3.5, 4, 4, 4}));
}

TEST_F(GroundTest, ReleasingJumpWhileRisingCutsTheRiseButNotAfterTheTop) {
    struct Case {
        int held_steps;  // steps the jump key stays down
        bool cut;
    };
    // Held for 24 steps the player is already falling (vsp 1) when it lets go.
    const Case cases[] = {{3, true}, {12, true}, {24, false}};
    start(kFlat);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.held_steps);
        settle();

        h.hold({kJump});
        h.step(c.held_steps);
        h.release_all();
        h.step();  // the release is sampled at the end of this step
        ASSERT_TRUE(in(PlayerState::jump));
        const double before = p->vsp.v;
        h.step();
        if (c.cut) {
            EXPECT_NEAR(p->vsp.v, before / 20 + 0.5, 1e-9);
            EXPECT_TRUE(p->jumpstop);
        } else {
            EXPECT_NEAR(p->vsp.v, before + 0.5, 1e-9);
            EXPECT_FALSE(p->jumpstop);
        }
    }
}

TEST_F(GroundTest, FullJumpLeavesTheGroundAtElevenAndLandsOnTheFallingFrame) {
    start(kFlat);
    settle();
    h.hold({kJump});
    h.step(2);
    EXPECT_TRUE(in(PlayerState::jump));
    EXPECT_NEAR(p->vsp.v, -11 + 0.5, 1e-9);
    EXPECT_EQ(count(kWalkCloud), 1) << "the jump smoke";

    Real top = p->y;
    ASSERT_TRUE(step_until([&] {
        top = min(top, p->y);
        return in(PlayerState::normal);
    }));
    // Moves of 11, 10.5, 10, ... 0.5 pixels, each taken to a whole pixel.
    EXPECT_EQ(top, kStandY - 121);
    EXPECT_EQ(sprite(), "spr_player_land");
    EXPECT_GT(p->image_index, 0.5) << "the falling sprite's frame carries over";
}

// Under a ceiling the crouching player neither stands up nor jumps. The
// ceiling's lowest pixel row sits `gap` pixels above the crouch mask's top.
TEST_F(GroundTest, CrouchNeedsHeadRoomAtSixteenAndThirtyTwoPixels) {
    struct Case {
        int gap;
        bool room;
    };
    // 1..16: caught by the test 16 px up; 17..32 only by the one 32 px up.
    const Case cases[] = {{1, false}, {16, false}, {17, false}, {32, false}, {33, true}};
    start(kFlat);
    for (const Case& c : cases) {
        const std::string room = "ceiling" + std::to_string(c.gap);
        h.add_ascii_room(room, kFlat);
        const int crouch_top = kStandY + 18;
        h.add_object(room, "wall", 320, crouch_top - c.gap - 31, 128, 32);
        for (const bool jump : {false, true}) {
            SCOPED_TRACE(::testing::Message() << "gap " << c.gap << (jump ? " jump" : " stand"));
            h.release_all();
            enter(room);
            settle();

            h.hold({kDown});
            h.step(3);
            ASSERT_TRUE(in(PlayerState::crouch));
            p->x = 384;  // slide in under the ceiling
            if (jump) {
                h.hold({kDown, kJump});
            } else {
                h.release_all();
            }
            h.step(3);
            if (c.room) {
                EXPECT_TRUE(in(jump ? PlayerState::crouchjump : PlayerState::normal));
            } else {
                EXPECT_TRUE(in(PlayerState::crouch));
                EXPECT_EQ(p->y, kStandY);
            }
        }
    }
}

// A wall two cells right of the marker, tall enough to slide down.
const std::vector<std::string> kWallRows = {
    "......#....",
    "......#....",
    "......#....",
    "......#....",
    "......#....",
    "......#....",
    "..A...#....",
    "......#....",
    "......#....",
    "###########",
};
constexpr int kAgainstWallX = 6 * 32 - 14;  // the mask's right edge touches the wall

TEST_F(GroundTest, JumpingAlongAWallClingsOnTheFirstFallingStep) {
    start(kWallRows);
    settle();
    h.hold({kRight});
    ASSERT_TRUE(step_until([&] { return p->x == kAgainstWallX; }, 100));

    h.hold({kRight, kJump});
    Real last_vsp = 0;
    ASSERT_TRUE(step_until([&] {
        if (in(PlayerState::walljump)) return true;
        last_vsp = p->vsp;
        return false;
    }));
    // The cling step saw the first downward speed of the jump.
    EXPECT_GT(last_vsp, 0);
    EXPECT_LE(last_vsp - 0.5, 0);
    EXPECT_EQ(p->walljumptimer, 5);
    EXPECT_EQ(sprite(), "spr_player_walljump");
}

// Facing the wall while touching it counts as pressing into it.
TEST_F(GroundTest, FallingAgainstAWallClingsOnTheFifthStepTouchingIt) {
    start(kWallRows);
    settle();
    h.hold({kRight});
    // Put the player in mid-air against the wall, already falling.
    p->x = kAgainstWallX;
    p->y = 40;
    p->vsp = 1;
    p->onground = false;
    p->enter(PlayerState::jump);
    p->sprite_index = p->spr_fall;

    int pressing = 0;
    while (!in(PlayerState::walljump) && pressing < 20) {
        h.step();
        ++pressing;
    }
    EXPECT_EQ(pressing, 5);
    EXPECT_NEAR(p->vsp.v, 1 + 0.2, 1e-9) << "the cling starts slow, with its own gravity";

    // Left and right do nothing on the wall; jump pushes off and away.
    h.hold({kLeft});
    h.step(3);
    EXPECT_TRUE(in(PlayerState::walljump));
    h.hold({kLeft, kJump});
    h.step(2);
    EXPECT_TRUE(in(PlayerState::jump));
    EXPECT_EQ(p->movespeed, 6);
    h.step();
    EXPECT_EQ(p->xscale, -1);
    EXPECT_EQ(p->hsp, -6);
}

TEST_F(GroundTest, AfterAHitThePlayerIsHalfTransparentForEightyStepsFromLanding) {
    start(kFlat);
    settle();
    // What the damage routines do.
    p->enter(PlayerState::hurt);
    p->vsp = -6;
    p->hsp = 5;
    p->inv_frames = 1;
    p->sprite_index = p->spr_hurt;

    ASSERT_TRUE(step_until([&] {
        if (!in(PlayerState::hurt)) return true;
        EXPECT_EQ(p->image_alpha, 1);
        return false;
    }));
    ASSERT_TRUE(in(PlayerState::normal));
    EXPECT_GT(p->x, 80) << "knocked back";
    for (int i = 1; i < 80; ++i) {
        h.step();
        ASSERT_EQ(p->image_alpha, 0.5) << "step " << i;
    }
    h.step();
    EXPECT_EQ(p->image_alpha, 1);
    EXPECT_EQ(p->inv_frames, 0);
}

// What the player sounds like: a footstep each time a foot comes down, and
// the landing, slap, hurt and death cues once each as they happen.
TEST_F(GroundTest, FootstepsFallOnTheStridesAndEachMoveHasItsCue) {
    start(kFlat);
    settle();
    auto& audio = h.platform().audio();
    audio.take_started();
    auto count = [](const std::vector<std::string>& v, const char* name) {
        return std::count(v.begin(), v.end(), std::string(name));
    };

    h.hold({kRight});
    std::vector<int> steps;
    for (int k = 0; k < 180; ++k) {
        h.step();
        if (count(audio.take_started(), "sfx_footstep") == 0) continue;
        steps.push_back(k);
        const int frame = int(std::floor(p->image_index.v));
        EXPECT_TRUE(frame == 2 || frame == 6) << "a footstep on walk frame " << frame;
    }
    ASSERT_GE(steps.size(), 8u) << "about one a quarter second";
    for (size_t i = 2; i < steps.size(); ++i) EXPECT_LE(steps[i] - steps[i - 1], 25) << i;
    h.release_all();
    settle();
    audio.take_started();

    struct Cue {
        const char* sound;
        std::function<void()> act;
    };
    const Cue cues[] = {
        {"sfx_land", [&] { press({kJump}); h.release_all(); h.step(60); }},
        {"sfx_slap", [&] { press({kAttack}); h.release_all(); h.step(40); }},
        {"sfx_hurt", [&] { hurtPlayer(*p); h.step(60); }},
        {"sfx_death", [&] { run().p1_hp = 0; h.step(2); }},
    };
    for (const Cue& c : cues) {
        SCOPED_TRACE(c.sound);
        c.act();
        EXPECT_EQ(count(audio.take_started(), c.sound), 1);
    }
}

}  // namespace
}  // namespace vt::test
