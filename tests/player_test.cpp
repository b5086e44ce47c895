// The player entity's own rules: parking, the sprite set, the sprint sound,
// the hit flash and the short-lived effects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/sound.h"
#include "fixtures/player/fixture.h"
#include "player/effects.h"

namespace vt::test {
namespace {

// The A sits two empty rows above the floor, so the player starts in the air. Tests that measure
// ground behaviour call settle() after start() for that reason. Moving the A or the floor changes
// how long that takes.
const std::vector<std::string> kFlat = {
    "........................................",
    "........................................",
    "........................................",
    "..A.....................................",
    "........................................",
    "........................................",
    "########################################",
};

class PlayerTest : public PlayerFixture {};

TEST_F(PlayerTest, EverySpriteRoleIsFilledForTheCharacter) {
    start(kFlat);
    const Sprite* const roles[] = {
        p->spr_idle, p->spr_walk, p->spr_jump, p->spr_fall, p->spr_land, p->spr_hurt,
        p->spr_crouch, p->spr_crouchend, p->spr_crouchidle, p->spr_crouchwalk,
        p->spr_crouchjump, p->spr_crouchfall, p->spr_crouchland, p->spr_bodyslamstart,
        p->spr_bodyslamfall, p->spr_bodyslamland, p->spr_bodyslambounce, p->spr_slap1,
        p->spr_slap2, p->spr_slap1walk, p->spr_slap2walk, p->spr_slap1air, p->spr_slap2air,
        p->spr_ladderidle, p->spr_ladderclimb, p->spr_ladderdown, p->spr_sprintstart,
        p->spr_sprint, p->spr_sprintjump, p->spr_sprintslideboost,
        p->spr_sprintslidebooststart, p->spr_sprintend, p->spr_stairdownidle,
        p->spr_stairdown, p->spr_stairupidle, p->spr_stairup, p->spr_wallsplat,
    };
    // The number in a failure is the position in the list above, counted from zero, so "role 1" is
    // spr_walk. EXPECT rather than ASSERT lets one run name every empty role.
    for (size_t i = 0; i < std::size(roles); ++i) EXPECT_NE(roles[i], nullptr) << "role " << i;
    // The two roles whose names differ from their sprites'.
    EXPECT_EQ(p->spr_walk->name, "spr_player_move");
    EXPECT_EQ(p->spr_crouch->name, "spr_player_crouchstart");
    EXPECT_EQ(p->character, "P");
    EXPECT_EQ(p->depth, -6);
    EXPECT_TRUE(p->persistent);
}

// Each case enters a room built from the same kFlat rows, so only the room's name can account for
// a different outcome.
TEST_F(PlayerTest, FrontEndAndEndRoomsParkThePlayerButOnlyTheDemoEndCountsAsFallingOut) {
    struct Case {
        const char* room;
        bool parked;
        bool climbs_back;
    };
    // The demo end comes last: the player leaves it still climbing back.
    const Case cases[] = {
        {"butcher_2", false, false},
        {"Titlescreen", true, false},
        {"tutorialskip_1", true, false},
        {"halloween_demoend", true, true},
    };
    start(kFlat);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.room);
        h.add_ascii_room(c.room, kFlat);
        // Lets go of the right key still held from the case before; otherwise the player could
        // walk before arrival_x is read.
        h.release_all();
        enter(c.room);
        const Real arrival_x = p->x;
        h.hold({kRight});
        // Right is held for 30 steps so that parking has to withstand input: a player moved to
        // -1000 just once would have walked away from it by now.
        h.step(30);
        if (c.parked) {
            EXPECT_EQ(p->x, -1000);
            EXPECT_EQ(p->y, -1000);
            EXPECT_EQ(p->hsp, 0);
        } else {
            EXPECT_GT(p->x, arrival_x);
        }
        EXPECT_EQ(p->in_state(PlayerState::climbbackup), c.climbs_back);
    }
}

TEST_F(PlayerTest, SprintSoundRepeatsOnTheGroundAndStopsInTheAir) {
    start(kFlat);
    settle();
    h.hold({kDash, kRight});
    h.step(2);
    ASSERT_TRUE(in(PlayerState::dash));
    EXPECT_FALSE(sound_playing("sfx_dash")) << "not while the sprint winds up";
    // The state is already dash here while the picture is still the wind-up, so the sound has to
    // follow the sprite and not the state.
    ASSERT_TRUE(step_until([&] { return p->sprite_index == p->spr_sprint; }, 30));
    h.step();
    EXPECT_TRUE(sound_playing("sfx_dash"));

    // Dash and right stay held through the jump, so the silence that follows comes from leaving
    // the ground and not from ending the sprint.
    h.hold({kDash, kRight, kJump});
    ASSERT_TRUE(step_until([&] { return !p->onground; }, 5));
    h.step();
    EXPECT_FALSE(sound_playing("sfx_dash"));
    ASSERT_TRUE(step_until([&] { return p->onground; }, 100));
    h.step();
    EXPECT_TRUE(sound_playing("sfx_dash")) << "again on landing";

    h.release_all();
    h.step(3);
    EXPECT_FALSE(sound_playing("sfx_dash"));
}

TEST_F(PlayerTest, HitFlashLastsTwoOrThreeSteps) {
    start(kFlat);
    settle();
    p->flash = 1;
    int lit = 0;  // steps drawn with the flash on
    // Ten steps run well past the upper bound, so a flash that never cleared would count 10 and
    // fail.
    for (int i = 0; i < 10; ++i) {
        h.step();
        if (p->flash) ++lit;
    }
    EXPECT_GE(lit, 2);
    EXPECT_LE(lit, 3);
}

TEST_F(PlayerTest, WalkingRaisesOneFootstepCloudAtATime) {
    start(kFlat);
    settle();
    h.hold({kRight});
    h.step(2);
    ASSERT_EQ(count(kWalkCloud), 1);
    // The pointer is read only while the id checks below show this cloud is alive; its last read
    // comes before the step that replaces it.
    Entity* cloud = h.world().find(kWalkCloud);
    EXPECT_EQ(cloud->x, p->x);
    EXPECT_EQ(cloud->y, p->y + 8);
    EXPECT_EQ(cloud->image_xscale, 1);
    EXPECT_EQ(cloud->depth, -3);
    const Id first = cloud->id;
    // It lives 50 steps, holding its last picture once played through.
    for (int i = 1; i < 50; ++i) {
        h.step();
        ASSERT_EQ(count(kWalkCloud), 1);
        ASSERT_EQ(h.world().find(kWalkCloud)->id, first) << "step " << i;
    }
    EXPECT_EQ(cloud->image_index, cloud->image_number() - 1);
    // The fiftieth step ends the old cloud and raises the next within the same step. The count
    // therefore stays at 1, and only the id tells the two apart.
    h.step();
    ASSERT_EQ(count(kWalkCloud), 1);
    EXPECT_NE(h.world().find(kWalkCloud)->id, first) << "a new one follows the old";
}

TEST_F(PlayerTest, TrailCopiesThePlayerAndFadesOutOnItsSeventhStep) {
    start(kFlat);
    settle();
    // Facing left differs from the usual scale of 1, so the check on image_xscale proves a copy
    // was made.
    p->xscale = -1;
    Entity* t = trail(*p);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(trail(*p), nullptr) << "one at a time";
    EXPECT_EQ(t->sprite_index, p->sprite_index);
    EXPECT_EQ(t->image_xscale, -1);
    EXPECT_EQ(t->image_index, 0);
    EXPECT_EQ(t->depth, 2);
    EXPECT_EQ(t->image_alpha, 0.65);
    for (int i = 1; i <= 6; ++i) {
        h.step();
        ASSERT_EQ(count(kTrail), 1);
        // Six fades leave 0.65 - 0.6 = 0.05. A seventh would go below zero, and that is the step
        // on which the trail is gone. The tolerance absorbs rounding from repeated subtraction.
        EXPECT_NEAR(t->image_alpha.v, 0.65 - 0.1 * i, 1e-9);
    }
    h.step();
    EXPECT_EQ(count(kTrail), 0);
}

}  // namespace
}  // namespace vt::test
