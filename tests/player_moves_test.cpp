// The slap, the body slam, ladders and stairs, the climb back, death and the
// arrival in a room.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures/player/fixture.h"
#include "level/destroyables.h"
#include "player/effects.h"

namespace vt::test {
namespace {

// The marker in column 2 of row 3 is an arrival point in mid-air at x 2 * 32 + 16 = 80, the value
// later checks of x measure from. The floor's top is row 6, y 192.
const std::vector<std::string> kFlat = {
    "....................",
    "....................",
    "....................",
    "..A.................",
    "....................",
    "....................",
    "####################",
};

// Tests take `settle`, `step_until` and `p` from the fixture; this class adds a recorder that
// tells apart slaps following each other without leaving the slap state.
class MovesTest : public PlayerFixture {
protected:
    // The sprite of every slap as it begins; `drive(i)` sets the keys before step i.
    std::vector<std::string> slaps_seen(int steps, const std::function<void(int)>& drive) {
        std::vector<std::string> seen;
        Real last_frame = 0;
        bool was_slapping = false;
        for (int i = 0; i < steps; ++i) {
            drive(i);
            h.step();
            const bool slapping = in(PlayerState::slap);
            // A slap begins either when the state is entered or when the picture index runs
            // backwards, which means the animation restarted in place. Comparing sprite names
            // would not do: a held key gives slap1 twice in a row, and the second would be lost.
            if (slapping && (!was_slapping || p->image_index < last_frame)) seen.push_back(sprite());
            was_slapping = slapping;
            last_frame = p->image_index;
        }
        return seen;
    }
};

TEST_F(MovesTest, SlapHandsAlternateAsHeldOrAsSeparateSlaps) {
    start(kFlat);
    settle();

    // Held: the start picks then flips, each repeat flips then picks.
    const auto held = slaps_seen(20 * 5, [&](int) { h.hold({kAttack}); });
    // With the hand at 1, the start picks 1 and flips to 2. The first repeat flips back to 1 and
    // picks it, the next flips to 2, and so on: 1, 1, 2, 1, 2.
    const std::vector<std::string> held_expected = {"spr_player_slap1", "spr_player_slap1",
                                                    "spr_player_slap2", "spr_player_slap1",
                                                    "spr_player_slap2"};
    EXPECT_EQ(held, held_expected);

    // The recorder starts out believing no slap is running, so one left over from the held part
    // would be counted as the first tapped slap. The wait for the normal state prevents that.
    h.release_all();
    ASSERT_TRUE(step_until([&] { return in(PlayerState::normal); }, 40));
    h.step(5);
    // Tapped: each slap is released before its last picture.
    p->slaphand = 1;
    // The key is down for one step in 30, and the other 29 let the slap run out, so that the next
    // press starts a new slap instead of repeating the current one.
    const auto tapped = slaps_seen(30 * 3, [&](int i) {
        if (i % 30 == 0) {
            h.hold({kAttack});
        } else {
            h.release_all();
        }
    });
    // No repeat takes place here, so the rule is just pick, then flip: from hand 1 that is 1, 2,
    // 1.
    const std::vector<std::string> tapped_expected = {"spr_player_slap1", "spr_player_slap2",
                                                      "spr_player_slap1"};
    EXPECT_EQ(tapped, tapped_expected);
}

TEST_F(MovesTest, WalkingSlapSwapsToTheWalkingPictureAndBack) {
    start(kFlat);
    settle();
    h.hold({kAttack});
    h.step(3);
    ASSERT_EQ(sprite(), "spr_player_slap1");
    // Attack stays down while right is added, so the same slap goes on and just its picture
    // changes. The hand must stay 1 through both swaps.
    h.hold({kAttack, kRight});
    h.step(4);
    EXPECT_EQ(sprite(), "spr_player_slap1walk");
    EXPECT_GT(p->x, 80);
    h.hold({kAttack});
    // Two steps are the fewest that can show the change: the first samples the released key, the
    // second acts on it.
    h.step(2);
    EXPECT_EQ(sprite(), "spr_player_slap1");
}

// A tall room, so the slam can pass a fall speed of 12.
const std::vector<std::string> kTall = {
    "....................",
    "..A.................",
    "....................",
    "....................",
    "....................",
    "....................",
    "....................",
    "....................",
    "....................",
    "....................",
    "....................",
    "####################",
};

// Shared by the slam tests. The slam is started either from a jump through `slam_and_land` or, in
// the tall room, straight from the drop on arrival.
class BodySlamTest : public MovesTest {
protected:
    // Jumps, slams down at the top and steps until the landing begins.
    void slam_and_land() {
        h.hold({kJump});
        h.step(12);
        // Jump stays down together with down. Letting go of it while still rising would cut the
        // upward speed before the slam begins.
        h.hold({kJump, kDown});
        h.step(2);
        ASSERT_TRUE(in(PlayerState::bodyslamstart));
        h.release_all();
        ASSERT_TRUE(step_until([&] { return in(PlayerState::bodyslamland); }, 200));
    }
};

// Frame 3 of the landing shows for four steps; jump held while it shows
// bounces. The state logic sees a key one step after it goes down, so the key
// goes down one step before the step that is to see it.
TEST_F(BodySlamTest, HoldingJumpWhileFrameThreeShowsBounces) {
    struct Case {
        int seen_on;  // the step of frame 3 (1 to 4) that first sees the key; 5: the one after
        bool bounces;
    };
    // The first and last steps of the window must bounce, and the step right after it must not, so
    // both edges are pinned.
    const Case cases[] = {{1, true}, {4, true}, {5, false}};
    start(kFlat);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seen_on);
        settle();
        slam_and_land();
        int frame3_steps = 0;
        for (int steps = 0;; ++steps) {
            ASSERT_LT(steps, 40) << "the landing never showed frame " << (c.seen_on == 5 ? 4 : 3);
            // The frame the state logic shows two steps from now (speed 0.25).
            const int later = (p->image_index + 0.25).floor_int();
            if (later == 3) ++frame3_steps;
            // The key goes down here if the step after next is the wanted one. At index 2.75 the
            // sum is 3.0, the first step of frame 3, which serves `seen_on` 1. At 3.5 it is 3.75,
            // the fourth. At 3.75 it is 4.0, already frame 4, which serves the case that comes too
            // late.
            if ((later == 3 && frame3_steps == c.seen_on) || (later == 4 && c.seen_on == 5)) break;
            // An ASSERT inside `slam_and_land` leaves that helper but not this test, so the state
            // is checked again here before stepping on.
            ASSERT_TRUE(in(PlayerState::bodyslamland));
            h.step();
        }
        h.hold({kJump});
        ASSERT_TRUE(step_until([&] { return !in(PlayerState::bodyslamland); }, 40));
        if (c.bounces) {
            EXPECT_TRUE(in(PlayerState::jump));
            EXPECT_EQ(sprite(), "spr_player_bodyslambounce");
            // The bounce launches at -14, and the same step adds gravity of 0.5, leaving -13.5.
            EXPECT_NEAR(p->vsp.v, -14 + 0.5, 1e-9);
        } else {
            // Jump is still held at this point, yet the landing ends on the ground because frame 3
            // had passed before the key was seen.
            EXPECT_TRUE(in(PlayerState::normal));
        }
        h.release_all();
        // A bounced player is still in the air. The next case jumps from the floor, so it has to
        // be back there first.
        ASSERT_TRUE(step_until([&] { return in(PlayerState::normal) && p->onground; }, 200));
    }
}

TEST_F(BodySlamTest, EffectAppearsPastTwelveAndGoesWithTheFall) {
    start(kTall);
    // Row 1 puts the entry point at y 32 - 62 = -30, so the player arrives falling and can slam
    // without a jump. Calling `settle` first would use up the height the slam needs to pass 12.
    ASSERT_TRUE(step_until([&] { return in(PlayerState::jump); }, 5)) << "dropping in";
    h.hold({kDown});
    h.step(2);
    h.release_all();
    ASSERT_TRUE(in(PlayerState::bodyslamstart));
    EXPECT_NEAR(p->vsp.v, -4 + 0.5, 1e-9);

    bool fast = false;
    for (int steps = 0; in(PlayerState::bodyslamstart) || in(PlayerState::bodyslamfall); ++steps) {
        ASSERT_LT(p->y, 400) << "never landed";
        ASSERT_LT(steps, 200) << "never landed";
        // The speed is read before the step because the step acts on the speed it starts with. The
        // flag then stays set, so the check below also demands that the effect exists exactly
        // once, not once more for each fast step.
        if (in(PlayerState::bodyslamfall) && p->vsp > 12) fast = true;
        h.step();
        if (in(PlayerState::bodyslamfall)) {
            EXPECT_EQ(count(kBodySlamEffect), fast ? 1 : 0);
        }
    }
    ASSERT_TRUE(fast);
    EXPECT_TRUE(in(PlayerState::bodyslamland));
    // The effect is given one step after the landing to disappear, so its count is checked after
    // this step and not before it.
    h.step();
    EXPECT_EQ(count(kBodySlamEffect), 0);
}

TEST_F(BodySlamTest, SlammingOntoABlockBreaksItAndFallsOn) {
    // The room is built by hand because the block has to be in it before the player enters.
    h.add_ascii_room("testroom", kTall);
    h.add_object("testroom", "destroyable", 64, 320);  // on the floor under the marker
    h.start("testroom");
    p = the_player();
    ASSERT_TRUE(step_until([&] { return in(PlayerState::jump); }, 5));
    h.hold({kDown});
    h.step(2);
    h.release_all();
    ASSERT_TRUE(in(PlayerState::bodyslamstart));
    ASSERT_TRUE(step_until([&] { return in(PlayerState::bodyslamland); }, 200));
    EXPECT_EQ(count(kDestroyables), 0);
    // The floor's top is at 11 * 32 = 352. Stopping on the block, whose top is at 320, would leave
    // y 32 pixels higher.
    EXPECT_EQ(p->y, 352 - kFeet) << "landed on the floor, not on the block";
}

// A ladder (or stairs) four cells high with open air above it.
std::vector<std::string> climbable(char c) {
    // Made a string because adding a char to a literal would move the pointer instead of joining
    // text.
    const std::string col(1, c);
    return {
        "..........",
        "..........",
        "..........",
        "...A......",
        "..." + col + "......",
        "..." + col + "......",
        "..." + col + "......",
        "..." + col + "......",
        "##########",
    };
}

TEST_F(MovesTest, ClimbingOffALadderTopHopsButStairsEndStanding) {
    struct Case {
        char cell;
        PlayerState leaves_in;
        double vsp;  // right after leaving, gravity added
    };
    // The ladder gives a hop of -5, which gravity turns into -4.5 within the step. Stairs give no
    // hop, so 0.5 is gravity alone.
    const Case cases[] = {{'H', PlayerState::jump, -5 + 0.5}, {'S', PlayerState::normal, 0.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        const std::string room = std::string("climb") + c.cell;
        h.add_ascii_room(room, climbable(c.cell));
        // The first case has to start the game and fetch the player; the second moves the running
        // player to its own room.
        if (p == nullptr) {
            h.start(room);
            p = the_player();
        } else {
            enter(room);
        }
        settle();

        h.hold({kUp});
        ASSERT_TRUE(step_until([&] { return in(PlayerState::climb); }, 5));
        EXPECT_EQ(p->on_stairs, c.cell == 'S' ? 1 : 0);
        ASSERT_TRUE(step_until([&] { return !in(PlayerState::climb); }, 100));
        EXPECT_TRUE(in(c.leaves_in));
        EXPECT_NEAR(p->vsp.v, c.vsp, 1e-9);
        EXPECT_EQ(p->stairsID, kNone);
        EXPECT_EQ(p->on_stairs, 0);
        // The feet's lowest pixel row is y + 49, and the climbable column begins in row 4, at y
        // 128.
        EXPECT_LT(p->y + 49, 4 * 32) << "above the top";
        h.release_all();
    }
}

TEST_F(MovesTest, DownOnALadderTopEntersItAndDownOnTheFloorLeavesIt) {
    h.add_ascii_room("testroom", {
        "..........",
        "..........",
        "...A......",
        "...H......",
        "...H......",
        "...H......",
        "...H......",
        "##########",
    });
    // The platform caps the ladder so the player can stand on its top. Without it the player would
    // drop past the ladder to the floor, as in the `climbable` rooms.
    h.add_object("testroom", "platform", 96, 96, 32, 16);
    h.start("testroom");
    p = the_player();
    settle();
    ASSERT_EQ(p->y, 96 - kFeet);

    h.hold({kDown});
    h.step(2);
    ASSERT_TRUE(in(PlayerState::climb));
    EXPECT_NE(p->stairsID, kNone);
    ASSERT_TRUE(step_until([&] { return !in(PlayerState::climb); }, 100));
    EXPECT_TRUE(in(PlayerState::normal));
    EXPECT_EQ(p->y, 7 * 32 - kFeet);
}

// The climb back lasts the fewest steps n >= 1 with 540 - 6n <= y. The fall
// speed still moves the player once after it is put back, so y lies a little
// below the entry point in these floorless rooms.
TEST_F(MovesTest, FallingOutOfTheRoomClimbsBackInvisiblyFromBelow) {
    struct Case {
        int marker_row;
        int steps;
    };
    // From y 214, 54 steps reach 540 - 324 = 216, still too low on the screen, and the 55th
    // reaches 210. From 566 the condition holds at once, but one step is still spent.
    const Case cases[] = {{8, 55}, {19, 1}};  // entry y 194 and 546, climbed from 214 and 566
    for (const Case& c : cases) {
        SCOPED_TRACE(c.marker_row);
        std::vector<std::string> rows(22, "..........");
        rows[static_cast<size_t>(c.marker_row)][2] = 'A';
        const std::string room = "pit" + std::to_string(c.marker_row);
        h.add_ascii_room(room, rows);
        if (p == nullptr) {
            h.start(room);
            p = the_player();
        } else {
            enter(room);
        }
        // Row 8 gives 256 - 62 = 194 and row 19 gives 608 - 62 = 546.
        const Real entry_y = c.marker_row * 32 - 62;
        ASSERT_EQ(p->roomstarty, entry_y);

        ASSERT_TRUE(step_until([&] { return in(PlayerState::climbbackup); }, 200));
        EXPECT_EQ(p->image_alpha, 0);
        EXPECT_EQ(p->x, 80);
        EXPECT_EQ(p->climby, 540);
        const Real y = p->y;
        EXPECT_EQ(y, entry_y + 20) << "moved once more by its fall speed";
        int steps = 0;
        while (in(PlayerState::climbbackup) && steps < 200) {
            h.step();
            ++steps;
            // The step that ends the climb also makes the player visible again, so these checks
            // apply just while the state lasts.
            if (in(PlayerState::climbbackup)) {
                ASSERT_EQ(p->image_alpha, 0);
                ASSERT_EQ(p->y, y);
                ASSERT_EQ(p->climby, 540 - 6 * steps);
            }
        }
        EXPECT_EQ(steps, c.steps);
        EXPECT_TRUE(in(PlayerState::normal));
        EXPECT_EQ(p->image_alpha, 1);
        EXPECT_EQ(p->climbindex, 0);
    }
}

TEST_F(MovesTest, DeadBodyBouncesOffAWallAndTheRunRestartsOneFiftyStepsAfterLanding) {
    // The restart goes to this room, so it must exist before the player dies.
    h.add_ascii_room("butcher_1", kFlat);
    start({
        "#.................",
        "#.................",
        "#.................",
        "#..A..............",
        "#.................",
        "#.................",
        "##################",
    });
    settle();
    // Set to something other than 0 so that the reset at the restart can be seen.
    run().collect = 300;
    run().p1_hp = 0;
    h.step();
    ASSERT_TRUE(in(PlayerState::dead));
    EXPECT_EQ(sprite(), "spr_player_deathstart");

    const Real start_x = p->x;
    ASSERT_TRUE(step_until([&] { return sprite() == "spr_player_deathairstart"; }, 40));
    EXPECT_EQ(p->x, start_x) << "still while the first picture plays";
    EXPECT_NEAR(p->vsp.v, -11 + 0.5, 1e-9);

    // Facing right, the body flies left into the wall and back.
    Real leftmost = p->x;
    bool bounced = false;
    ASSERT_TRUE(step_until([&] {
        leftmost = min(leftmost, p->x);
        if (p->xscale == -1) bounced = true;
        return sprite() == "spr_player_deathland";
    }, 200));
    EXPECT_TRUE(bounced);
    // The wall cell ends at x 32, and the player's mask reaches 14 pixels to the side, so the body
    // stops at 46.
    EXPECT_EQ(leftmost, 32 + 14) << "against the wall";
    EXPECT_GT(p->x, leftmost);
    // The wait has just been set on the landing step, so the steps that follow are counted from
    // here.
    EXPECT_EQ(p->alarm[1], 150);

    // It slides to a stop on the ground.
    h.step(60);
    EXPECT_EQ(p->movespeed, 0);
    EXPECT_EQ(p->hsp, 0);
    EXPECT_TRUE(in(PlayerState::dead));

    // With the 60 steps above this makes 149, the last step in the old room; the next one restarts
    // the run.
    h.step(150 - 60 - 1);
    EXPECT_EQ(h.world().room(), "testroom");
    h.step();
    EXPECT_EQ(h.world().room(), "butcher_1");
    EXPECT_TRUE(in(PlayerState::normal));
    EXPECT_EQ(p->targetDoor, "A");
    EXPECT_EQ(run().p1_hp, 8);
    EXPECT_EQ(run().collect, 0);
    EXPECT_EQ(p->x, 2 * 32 + 16) << "at door A";
}

TEST_F(MovesTest, ArrivalPutsThePlayerBesideTheMarkerOfItsLetter) {
    h.add_ascii_room("arrivals", {
        "....................",
        "..A...B...C...D...F.",
        "....................",
        "####################",
    });
    start(kFlat);
    settle();
    struct Case {
        const char* letter;
        int marker_x;  // -1: no such marker, the player stays put
    };
    // Markers stand in columns 2, 6, 10, 14 and 18, at 32 pixels a column. The room has no E, so
    // that case must keep the position set by hand.
    const Case cases[] = {{"A", 64}, {"B", 192}, {"C", 320}, {"D", 448}, {"F", 576}, {"E", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.letter);
        enter("testroom");
        // This position matches none of the markers, so an arrival that failed to move the player
        // would show up.
        p->x = 300;
        p->y = 20;
        p->targetDoor = c.letter;
        h.world().goto_room("arrivals");
        h.step();
        ASSERT_EQ(h.world().room(), "arrivals");
        // One step has run since the arrival: check the recorded entry point.
        if (c.marker_x >= 0) {
            EXPECT_EQ(p->roomstartx, c.marker_x + 16);
            EXPECT_EQ(p->roomstarty, 32 - 62);
        } else {
            EXPECT_EQ(p->roomstartx, 300);
            EXPECT_EQ(p->roomstarty, 20);
        }
    }
}

class DoorTest : public MovesTest {
protected:
    // A door standing on the floor around the arrival point of marker A.
    void add_door_room(const std::string& room, const std::string& target_room) {
        h.add_ascii_room(room, kFlat);
        // The door's left edge is at x 64 and the player arrives at 80, so it stands in the
        // doorway after landing without walking.
        Placement& door = h.add_object(room, "door", 64, 64);
        door.props.push_back({"targetRoom", PropValue::string(target_room)});
        door.props.push_back({"targetDoor", PropValue::string("B")});
    }
};

TEST_F(DoorTest, UpArrowShowsAtADoorExceptInTheFirstButcherRoom) {
    struct Case {
        const char* room;
        bool arrow;
    };
    const Case cases[] = {{"PP_2", true}, {"butcher_1", false}};
    h.add_ascii_room("testroom", kFlat);
    h.start("testroom");
    p = the_player();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.room);
        add_door_room(c.room, "testroom");
        enter(c.room);
        settle();
        h.step();
        EXPECT_EQ(p->uparrow, c.arrow);
        if (c.arrow) {
            // The arrow's picture advances by 0.25 a step while it shows, so the value is kept to
            // compare across one step.
            const Real ind = p->uparrow_ind;
            h.step();
            EXPECT_EQ(p->uparrow_ind, ind + 0.25);
            // Leaving the door puts it out.
            p->x = 400;
            h.step();
            EXPECT_FALSE(p->uparrow);
        }
    }
}

TEST_F(DoorTest, WalkingIntoADoorEndsOnArrivalAtTheMarkerOfItsLetter) {
    add_door_room("PP_2", "PP_3");
    h.add_ascii_room("PP_3", {
        "....................",
        "....................",
        "....................",
        ".....B..............",
        "....................",
        "....................",
        "####################",
    });
    // This door covers the arrival point, 5 * 32 + 16 = 176. The door state ends on a door at the
    // far side; the playground test below shows it lasting in a room that has none.
    h.add_object("PP_3", "door", 150, 64);
    h.start("PP_2");
    p = the_player();
    settle();

    h.hold({kUp});
    ASSERT_TRUE(step_until([&] { return in(PlayerState::doorin); }, 5));
    EXPECT_EQ(sprite(), "spr_player_doorin");
    const Real start_x = p->x;
    h.step(5);
    EXPECT_GT(p->x, start_x) << "pulled toward the door's middle";
    // The pull goes from x 80 toward the middle at 106, and five steps must not carry the player
    // that far.
    EXPECT_LT(p->x, 64 + 42);
    ASSERT_TRUE(step_until([&] { return h.world().room() == "PP_3"; }, 120));
    EXPECT_TRUE(in(PlayerState::normal));
    EXPECT_EQ(p->doorID, kNone);
    EXPECT_EQ(p->roomstartx, 5 * 32 + 16);
    EXPECT_EQ(p->roomstarty, 3 * 32 - 62);
}

TEST_F(MovesTest, HeldStatesEndOnArrivalInThePlayground) {
    h.add_ascii_room("afterdemo_playground", kFlat);
    h.add_ascii_room("butcher_5", kFlat);
    start(kFlat);
    settle();
    for (const PlayerState held : {PlayerState::doorin, PlayerState::frozen}) {
        SCOPED_TRACE(static_cast<int>(held));
        p->enter(held);
        // This room is the counter-check: arriving somewhere does not by itself end the state, so
        // the change seen next is due to the playground.
        enter("butcher_5");
        EXPECT_TRUE(in(held)) << "no door here to end it";
        enter("afterdemo_playground");
        EXPECT_FALSE(in(held));
        settle();
        // Back to the first room, standing, so that the second state is tried from the same
        // situation.
        enter("testroom");
        settle();
    }
}

}  // namespace
}  // namespace vt::test
