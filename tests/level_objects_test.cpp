// Level objects: doors, hallways and fades; breakable blocks and debris;
// collectibles, score tokens and health pickups.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "display/camera.h"
#include "engine/assets.h"
#include "engine/world.h"
#include "fixtures/player/fixture.h"
#include "harness.h"
#include "level/bigcollect.h"
#include "level/collect.h"
#include "level/collecthud.h"
#include "level/debris.h"
#include "level/destroyables.h"
#include "level/door.h"
#include "level/exit.h"
#include "level/fade.h"
#include "level/fadeout.h"
#include "level/hallway.h"
#include "level/hppickup.h"
#include "level/plusnumber.h"
#include "player/player.h"
#include "world/flow.h"
#include "world/runstate.h"

namespace vt::test {
namespace {

// 640 x 192. The player arrives at marker A and comes to rest at (80, 110):
// its mask then spans x 66..93 and y 96..159, on the floor whose top is 160.
const std::vector<std::string> kFlat = {
    "....................",
    "....................",
    "....................",
    "..A.................",
    "....................",
    "####################",
};
// The same layout as kFlat with marker B in place of A, so a player sent through a door whose
// target is "B" arrives over the same spot and comes to rest at the same (80, 110).
const std::vector<std::string> kFlatB = {
    "....................",
    "....................",
    "....................",
    "..B.................",
    "....................",
    "####################",
};
// The origin rests 50 px above the floor line: 160 - 50 = 110. Later tests reuse that distance for
// other floors, as in 96 - 50 and 192 - 50.
constexpr double kRestX = 80, kRestY = 110;
// Inclusive pixel edges: the bottom row 159 is the one just above the floor at 160, and a block
// whose left edge is at 94 touches the mask without overlapping it.
constexpr int kMaskLeft = 66, kMaskRight = 93, kMaskBottom = 159;
// A door at this x has its centre (x + 42) exactly on the resting player.
constexpr double kDoorAtPlayer = kRestX - 42;
// Puts the door's top 128 px above the floor line, at y 32.
constexpr double kDoorY = 160 - 128;

// One self-contained game: a harness, its rooms and the player.
struct Game {
    Harness h;
    // Null until start() has run. The world owns the player; this pointer stays in use across room
    // changes, because the player goes along to the next room.
    Player* p = nullptr;

    // Returns the placement itself, so a test can still push settings such as targetRoom onto it.
    // That has to happen before start(), and the tests use the reference at once, before placing
    // anything else.
    Placement& put(const std::string& room, const char* kind, double x, double y, double w = 0,
                   double hh = 0) {
        return h.add_object(room, kind, x, y, w, hh);
    }
    void start(const std::string& room) {
        h.start(room);
        p = the_player();
        // A fatal assertion in a helper returns from the helper alone; the test that called it
        // runs on.
        ASSERT_NE(p, nullptr);
    }
    // Steps until the player stands idle, for at most 300 steps. Tests that depend on kRestX,
    // kRestY or the mask edges call this first, since the player starts in the air at the marker.
    void settle() {
        for (int i = 0; i < 300; ++i) {
            h.step();
            // The state alone is not enough: walking is also PlayerState::normal, so the idle
            // sprite is what shows that the player stands still.
            if (p->onground && p->in_state(PlayerState::normal) && p->sprite_index == p->spr_idle)
                return;
        }
        FAIL() << "the player never came to rest";
    }
    // goto_room() only asks for the change; the step after it carries it out, which is why the
    // room is checked after stepping. A gate or an unknown room would show up here as a failed
    // assertion.
    void go(const std::string& room) {
        h.world().goto_room(room);
        h.step();
        ASSERT_EQ(h.world().room(), room);
    }
    // A parent kind counts its children too: kDestroyables takes in the small, big and secret
    // blocks, while kDestroyable is used where a test places just the small one.
    int count(KindRef kind) { return h.world().count(kind); }
    // Tests index this list and rely on the older cover coming first: after a door, [0] is the
    // cover from the moment of entry and [1] the one added on the way.
    std::vector<Fadeout*> fadeouts() {
        std::vector<Fadeout*> out;
        for (Entity* e : h.world().all_of(kFadeOut)) out.push_back(dynamic_cast<Fadeout*>(e));
        return out;
    }
    // With no cover in the room this gives -1e9, so a test for "at least 1" is simply false and
    // needs no check for an empty list.
    Real darkest() {
        Real m = -1e9;
        for (Fadeout* f : fadeouts()) m = max(m, f->fdalpha);
        return m;
    }
    // Hands over the sounds started since the last call and forgets them. A test calls it once
    // just before the act it watches, to throw away what arriving and landing made.
    std::vector<std::string> sounds() { return h.world().audio().take_started(); }
};

bool has(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
}

// Gives an exit the two settings it reads: the room to load and the letter of the marker where the
// player appears there.
void target(Placement& p, const std::string& room, const std::string& door) {
    p.props.push_back({"targetRoom", PropValue::string(room)});
    p.props.push_back({"targetDoor", PropValue::string(door)});
}

// ------------------------------------------------------------------ doors

TEST(Door, EntersAtOnceChangesRoomThirtyStepsLaterAndArrivesBlackForTwentySteps) {
    Game g;
    g.h.add_ascii_room("a", kFlat);
    g.h.add_ascii_room("b", kFlatB);
    target(g.put("a", "door", kDoorAtPlayer, kDoorY), "b", "B");
    // Has no target of its own. It stands where the player arrives, so the test can see that
    // arriving on top of a door does not enter it.
    g.put("b", "door", kDoorAtPlayer, kDoorY);
    g.start("a");
    g.settle();
    g.sounds();

    // This first step is the entry itself; the thirty steps to the room change are counted from
    // the one after it.
    g.h.hold({kUp});
    g.h.step();
    ASSERT_TRUE(g.p->in_state(PlayerState::doorin));
    EXPECT_EQ(g.p->targetDoor, "B");
    EXPECT_EQ(g.p->sprite_index->name, "spr_player_doorin");
    EXPECT_EQ(g.p->doorID, g.h.world().find(kDoor)->id);
    EXPECT_EQ(g.h.world().find(kDoor)->image_index, 1);
    EXPECT_EQ(g.count(kFadeOut), 1);
    EXPECT_TRUE(has(g.sounds(), "sfx_enterdoor"));

    // Letting go of up changes nothing: the door has taken over.
    g.h.release_all();
    // Steps 1 to 29 must stay in room a, and the step after the loop is the thirtieth. The second
    // cover joins by step 15.
    for (int i = 1; i < 30; ++i) {
        g.h.step();
        ASSERT_EQ(g.h.world().room(), "a") << "step " << i;
        if (i == 15) { EXPECT_EQ(g.count(kFadeOut), 2); }
    }
    g.h.step();
    ASSERT_EQ(g.h.world().room(), "b");

    auto f = g.fadeouts();
    ASSERT_EQ(f.size(), 2u);
    // Both covers have darkened by 0.1 a step without stopping at 1: thirty steps give 3.0, and
    // the later cover's sixteen, steps 15 to 30, give 1.6. Values above 1 are what keep the screen
    // black for a while after arrival.
    EXPECT_NEAR(f[0]->fdalpha.v, 3.0, 1e-9);
    EXPECT_NEAR(f[1]->fdalpha.v, 1.6, 1e-9);
    EXPECT_TRUE(f[0]->fdin && f[1]->fdin);
    EXPECT_TRUE(g.p->in_state(PlayerState::normal)) << "arrived in a door";

    // Counts the steps that end fully black. The older cover falls from 3.0 by 0.1 a step, so
    // after 20 steps it is at 1.0 and still counts; the 21st leaves 0.9 and ends the loop. The
    // limit of 100 stops a cover that does not clear from hanging the test.
    int black = 0;
    while (g.count(kFadeOut) > 0 && black < 100) {
        g.h.step();
        if (g.darkest() >= 1) ++black;
        else break;
    }
    EXPECT_EQ(black, 20);
    // From 0.9, ten more steps bring the cover below 0, which is when it removes itself.
    g.h.step(10);
    EXPECT_EQ(g.count(kFadeOut), 0);
}

TEST(Door, RefusesInButcher1OutsideNormalAndDuringAFade) {
    struct Case {
        const char* name;
        const char* room;
        std::function<void(Game&)> before;  // runs after the player has settled
        // Tells the loop to keep down held together with up; with up alone the player would stand,
        // and the door would be right to open.
        bool crouching;
        const char* to = "b";
    };
    const std::vector<Case> cases = {
        {"butcher_1's doors are shut", "butcher_1", [](Game&) {}, false},
        // Leaving would empty this room and drop the player into the void.
        {"a door to a room that does not exist stays shut", "a", [](Game&) {}, false, "Nowhere"},
        {"crouching is not standing", "a", [](Game& g) {
             g.h.hold({kDown});
             g.h.step(3);
             ASSERT_TRUE(g.p->in_state(PlayerState::crouch));
         }, true},
        {"a fade-out is still clearing", "a", [](Game& g) {
             // A clearing cover at 5 loses 0.1 a step and so lasts about fifty steps, as long as
             // the test goes on holding up: 10 in the loop and 40 after it.
             auto* f = g.h.world().spawn_as<Fadeout>(kFadeOut, 0, 0, -1000000);
             f->fdin = 1;
             f->fdalpha = 5;
         }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Game g;
        g.h.add_ascii_room(c.room, kFlat);
        g.h.add_ascii_room("b", kFlatB);
        target(g.put(c.room, "door", kDoorAtPlayer, kDoorY), c.to, "B");
        g.start(c.room);
        g.settle();
        c.before(g);
        // Taken after the setup, because one case brings a cover of its own; what matters is that
        // the door adds none.
        const int fades = g.count(kFadeOut);
        if (c.crouching) g.h.hold({kDown, kUp});
        else g.h.hold({kUp});
        for (int i = 0; i < 10; ++i) {
            g.h.step();
            ASSERT_FALSE(g.p->in_state(PlayerState::doorin));
        }
        EXPECT_EQ(g.count(kFadeOut), fades);
        EXPECT_EQ(g.h.world().find(kDoor)->image_index, 0);
        // Longer than the thirty steps a door needs, so an entry begun late in the loop above
        // would still show as a change of room.
        g.h.step(40);
        EXPECT_EQ(g.h.world().room(), c.room);
    }
}

// The door's centre is its x + 42. With a shift of +10 it stands at 48 and its centre at 90, right
// of the player at 80, so the player must turn to 1. With no shift the centre is exactly 80, and
// both facings are tried to show that neither is favoured.
TEST(Door, PlayerTurnsToTheDoorsCentreAndKeepsItsFacingExactlyThere) {
    struct Case {
        double door_shift;  // door x relative to the one centred on the player
        double facing_before, facing_after;
    };
    const Case cases[] = {
        {+10, -1, 1},   // centre to the right of the player
        {-10, 1, -1},   // centre to the left
        {0, -1, -1},    // exactly at x + 42
        {0, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.door_shift);
        Game g;
        g.h.add_ascii_room("a", kFlat);
        g.h.add_ascii_room("b", kFlatB);
        target(g.put("a", "door", kDoorAtPlayer + c.door_shift, kDoorY), "b", "B");
        g.start("a");
        g.settle();
        // The two centred cases need exact equality; resting even a fraction of a pixel off would
        // turn them into left or right cases.
        ASSERT_EQ(g.p->x, kRestX);
        // Set against the expected result in the shifted cases, so that the turn itself is seen.
        g.p->xscale = c.facing_before;
        g.h.hold({kUp});
        g.h.step();
        ASSERT_TRUE(g.p->in_state(PlayerState::doorin));
        EXPECT_EQ(g.p->xscale, c.facing_after);
    }
}

// ---------------------------------------------------------------- hallways

TEST(Hallway, SprintingPlayerIsHeldAtFirstContactForTheEighteenStepsToTheRoomChange) {
    Game g;
    g.h.add_ascii_room("a", kFlat);
    g.h.add_ascii_room("b", kFlatB);
    target(g.put("a", "hallway", 400, 0, 32, 160), "b", "B");
    g.start("a");
    g.settle();

    g.h.hold({kDash, kRight});
    // Fetched after start(), when the room's entities exist. It belongs to room a and is not used
    // once room b has been loaded.
    auto* hall = g.h.world().find_as<Hallway>(kHallway);
    // Runs until the hallway has noted the position of first contact. The check after the loop
    // tells contact apart from running out of steps.
    for (int i = 0; i < 200 && !hall->savedpos; ++i) g.h.step();
    ASSERT_TRUE(hall->savedpos);
    EXPECT_EQ(g.p->x, hall->savedx);
    EXPECT_EQ(g.p->targetDoor, "B");
    EXPECT_EQ(g.count(kFadeOut), 1);

    // The contact step does not count: seventeen steps stay in room a and the eighteenth changes
    // it. Dash and right remain held throughout, so it is the hallway that keeps the player in
    // place.
    for (int i = 1; i < 18; ++i) {
        g.h.step();
        ASSERT_EQ(g.h.world().room(), "a") << "step " << i;
        EXPECT_EQ(g.p->x, hall->savedx) << "step " << i;
        EXPECT_EQ(g.p->y, hall->savedy) << "step " << i;
    }
    EXPECT_TRUE(g.p->in_state(PlayerState::dash)) << "the hallway leaves the state alone";
    g.h.step();
    ASSERT_EQ(g.h.world().room(), "b");
    auto f = g.fadeouts();
    ASSERT_EQ(f.size(), 2u);
    // At 0.1 a step the first cover has had all eighteen steps (1.8) and the second sixteen (1.6),
    // the same head start for the second as behind a door.
    EXPECT_NEAR(f[0]->fdalpha.v, 1.8, 1e-9);
    EXPECT_NEAR(f[1]->fdalpha.v, 1.6, 1e-9);
}

TEST(Hallway, AHallwayToARoomThatDoesNotExistLetsThePlayerRunOn) {
    Game g;
    g.h.add_ascii_room("a", kFlat);
    target(g.put("a", "hallway", 400, 0, 32, 160), "Nowhere", "B");
    g.start("a");
    g.settle();
    g.h.hold({kRight});
    g.h.step(120);
    EXPECT_FALSE(g.h.world().find_as<Hallway>(kHallway)->savedpos);
    // The hallway covers x 400 to 431, so an origin beyond 440 has passed its far edge.
    EXPECT_GT(g.p->x, 440) << "ran through the hallway, not held at it";
    EXPECT_EQ(g.count(kFadeOut), 0);
    EXPECT_EQ(g.h.world().room(), "a");
}

TEST(Exits, ThoseToRoomsThatDoNotExistAreNamedAtLoad) {
    RoomData r;
    r.file = "rooms/mod.tmj";
    // A null target leaves the setting out altogether, which is not the same as an empty name:
    // such an exit falls back to Init.
    auto exit = [&](const char* kind, int id, const char* to) {
        Placement p;
        p.kind = kind;
        p.id = id;
        if (to) p.props.push_back({"targetRoom", PropValue::string(to)});
        r.placements.push_back(p);
    };
    exit("door", 3, "b");
    exit("hallway", 4, "Nowhere");
    exit("door", 5, nullptr);  // leads to Init
    // Carries a target that does not exist but is no exit, so it must not be reported.
    exit("wall", 6, "Nowhere");
    const std::set<std::string> known = {"b", "Init"};
    auto exists = [&](const std::string& n) { return known.count(n) > 0; };
    EXPECT_EQ(exits_to_nowhere(r, exists),
              std::vector<std::string>{"rooms/mod.tmj: hallway 4 leads to 'Nowhere', which does not exist"});
    // With Init unknown as well, door 5 is reported through its default target, next to hallway 4.
    const std::set<std::string> only_b = {"b"};
    EXPECT_EQ(exits_to_nowhere(r, [&](const std::string& n) { return only_b.count(n) > 0; }).size(), 2u);
}

TEST(Hallway, FrozenPlayerIsNeitherHeldNorSentOn) {
    Game g;
    g.h.add_ascii_room("a", kFlat);
    g.h.add_ascii_room("b", kFlatB);
    // Covers x 48 to 111 over the full height of the room, so the player's mask (66 to 93) is
    // inside it from the moment of arrival.
    target(g.put("a", "hallway", 48, 0, 64, 192), "b", "B");
    g.start("a");
    // Set before the first step, since the hallway would otherwise take hold of the player in that
    // step.
    g.p->enter(PlayerState::frozen);
    g.h.step(40);
    auto* hall = g.h.world().find_as<Hallway>(kHallway);
    EXPECT_FALSE(hall->savedpos);
    EXPECT_EQ(g.count(kFadeOut), 0);
    EXPECT_EQ(g.p->y, kRestY) << "fell and landed as usual";

    // The player has been inside the hallway all along, so this shows that it tests for overlap at
    // each step and not just for the moment of entering.
    g.p->enter(PlayerState::normal);
    g.h.step();
    EXPECT_TRUE(hall->savedpos);
    EXPECT_EQ(g.count(kFadeOut), 1);
}

TEST(Hallway, TouchedDuringAFadeHoldsAtOnceAndStartsInTheFirstStepWithoutOne) {
    Game g;
    g.h.add_ascii_room("a", kFlat);
    g.h.add_ascii_room("b", kFlatB);
    target(g.put("a", "hallway", 48, 0, 64, 192), "b", "B");
    auto& f = g.put("a", "fadeout", 0, 0);
    // A cover that is already clearing. It starts at 0.25 and loses 0.1 a step, so it lives
    // through two steps and goes in the third.
    f.props.push_back({"fdin", PropValue::number(1)});
    f.props.push_back({"fdalpha", PropValue::number(0.25)});
    g.start("a");
    auto* hall = g.h.world().find_as<Hallway>(kHallway);

    g.h.step(2);  // 0.15, 0.05: still there
    EXPECT_TRUE(hall->savedpos);
    // Holding and leaving are separate: the position is saved while the alarm is still idle at -1.
    EXPECT_EQ(hall->alarm[1], -1);
    // The player has not landed yet, so an unchanged y shows that the hold stops the fall as well.
    const Real held_y = g.p->y;
    g.h.step();   // below 0: the cover goes and the hallway starts in the same step
    // One cover again, but a new one: the old cover has gone and the hallway has added its own.
    // Had the hallway waited for the next step, the count would be 0.
    EXPECT_EQ(g.count(kFadeOut), 1);
    EXPECT_EQ(g.p->y, held_y);
    // Seventeen steps and one more make the eighteen of an ordinary hallway, counted from the step
    // in which it started.
    g.h.step(17);
    EXPECT_EQ(g.h.world().room(), "a");
    g.h.step();
    EXPECT_EQ(g.h.world().room(), "b");
}

// ------------------------------------------------------------------ fades

TEST(Fadeout, ThankYouRoomMovesToThePlaygroundAndTheSecretRoomEndsTheGame) {
    // A cover arriving at full black clears in 11 steps; the thank-you room
    // then waits 200 steps, darkens, and leaves 120 steps later. The secret
    // room waits 400 steps and closes the game.
    {
        Game g;
        g.h.add_ascii_room("halloween_demoend", kFlat);
        g.h.add_ascii_room("afterdemo_playground", kFlat);
        auto& f = g.put("halloween_demoend", "fadeout", 0, 0);
        f.props.push_back({"fdin", PropValue::number(1)});
        f.props.push_back({"fdalpha", PropValue::number(1)});
        g.start("halloween_demoend");
        // From 1 the cover is at 0 after ten steps and below it after eleven, which starts the
        // wait of 200. Step 211 is therefore the one in which the alarm fires.
        g.h.step(11 + 200);
        auto fs = g.fadeouts();
        ASSERT_EQ(fs.size(), 1u) << "stays in the thank-you room";
        EXPECT_FALSE(fs[0]->fdin);
        // The alarm's own step already darkens once.
        g.h.step(24);
        EXPECT_NEAR(fs[0]->fdalpha.v, 1.0, 1e-9) << "black after 25 steps at 0.04";
        // Alarm 1, armed by alarm 0's handler, counts from the next step.
        g.h.step(120 - 25);
        EXPECT_EQ(g.h.world().room(), "halloween_demoend");
        g.h.step();
        EXPECT_EQ(g.h.world().room(), "afterdemo_playground");
        // The cover darkened for at most 121 steps at 0.04, which is 4.84; clearing at 0.1 a step
        // takes 49 steps, so 60 are enough.
        g.h.step(60);
        EXPECT_EQ(g.count(kFadeOut), 0) << "clears and goes in the playground";
    }
    {
        Game g;
        g.h.add_ascii_room("tutorialskip_1", kFlat);
        auto& f = g.put("tutorialskip_1", "fadeout", 0, 0);
        f.props.push_back({"fdin", PropValue::number(1)});
        f.props.push_back({"fdalpha", PropValue::number(1)});
        g.start("tutorialskip_1");
        // One step short of the end: 11 to clear and 399 of the 400 to wait. The cover stays in
        // the room meanwhile, as it is what counts the wait.
        g.h.step(11 + 400 - 1);
        EXPECT_FALSE(g.h.world().wants_quit());
        EXPECT_EQ(g.count(kFadeOut), 1);
        g.h.step();
        EXPECT_TRUE(g.h.world().wants_quit());
    }
}

TEST(Fade, SlidesInPP1OnlyOnTheRunsFirstVisitAndStopsWhereItsSpawnerSays) {
    Game g;
    g.h.add_ascii_room("PP_1", kFlat);
    g.h.add_ascii_room("b", kFlat);
    g.put("PP_1", "fade", 0, 0);
    g.start("PP_1");
    auto* f = g.h.world().find_as<Fade>(kFade);
    ASSERT_NE(f, nullptr);
    g.h.step(3);
    // Three steps of 8 px upwards, from 0.
    EXPECT_EQ(f->y, -24);
    // The visit is remembered by the fade's id in the run's saveroom; this is what keeps it away
    // when the room is loaded again.
    EXPECT_TRUE(recorded(run().saveroom, f->id));

    g.go("b");
    g.go("PP_1");
    EXPECT_EQ(g.count(kFade), 0);
    // Clears the run's record. The room has to be left and loaded again afterwards, since the fade
    // decides on its creation whether to stay.
    reset();
    g.go("b");
    g.go("PP_1");
    EXPECT_EQ(g.count(kFade), 1) << "a new run slides again";

    // Elsewhere (the title screen) it starts at the bottom and stops on alarm 1.
    g.go("b");
    auto* t = g.h.world().spawn_as<Fade>(kFade, 0, 0, -99);
    EXPECT_EQ(t->y, 540);
    t->alarm[1] = 5;  // fires before the fifth step's move
    g.h.step(10);
    // The alarm stops it in the fifth step before that step's move, leaving four moves: 540 - 32 =
    // 508.
    EXPECT_EQ(t->y, 540 - 4 * 8);
    EXPECT_FALSE(recorded(run().saveroom, t->id));
}

// ----------------------------------------------------------------- blocks

// Runs collide_destructibles once with the player at rest in a given state.
struct Probe {
    const char* name;
    PlayerState state;
    // Counts for the body slam, whose reach downwards grows with the speed of the fall.
    double vsp;
    std::vector<std::pair<double, double>> blocks;  // top-left corners of small blocks
    // How many blocks a single call must break, not how many go in the end.
    int broken;
};

TEST(Blocks, ReachOfEachStateOneBlockPerProbePerStep) {
    // A gap of 5 means five free columns: the mask ends at 93, the block starts at 99, and 94 to
    // 98 lie between. On the left the block's own width comes in: 66 - 6 - 31 = 29, so it covers
    // 29 to 60 and leaves 61 to 65 free.
    const double right_gap5 = kMaskRight + 6, right_gap6 = kMaskRight + 7;
    const double left_gap5 = kMaskLeft - 6 - 31, left_gap6 = kMaskLeft - 7 - 31;
    // Stands the block on the floor, rows 128 to 159, level with the lower half of the mask. The
    // stacked case adds one at 96, which the same mask also reaches.
    const double side_y = 128;
    // The body slam rows work out as 159 + 6 + 10 = 175: a block whose top is at kMaskBottom + 16
    // is just reached at a fall of 10, and one at + 17 is not. Those blocks lie inside the floor,
    // which does not matter because the player is not moved.
    const std::vector<Probe> probes = {
        {"dash, 5 px ahead", PlayerState::dash, 0, {{right_gap5, side_y}}, 1},
        {"dash, 6 px ahead is out of reach", PlayerState::dash, 0, {{right_gap6, side_y}}, 0},
        {"slap breaks behind the player", PlayerState::slap, 0, {{left_gap5, side_y}}, 1},
        {"slap, 6 px behind", PlayerState::slap, 0, {{left_gap6, side_y}}, 0},
        {"dash attack, both sides at once", PlayerState::dashattack, 0,
         {{left_gap5, side_y}, {right_gap5, side_y}}, 2},
        {"two blocks in one probe: one per step", PlayerState::dash, 0,
         {{right_gap5, side_y}, {right_gap5, side_y - 32}}, 1},
        {"walking does not break", PlayerState::normal, 0, {{kMaskRight + 1, side_y}}, 0},
        {"jumping does not break", PlayerState::jump, 0, {{kMaskRight + 1, side_y}}, 0},
        {"crouching does not break", PlayerState::crouch, 0, {{kMaskRight + 1, side_y}}, 0},
        {"body slam: 6 px plus this step's fall", PlayerState::bodyslamfall, 10,
         {{64, kMaskBottom + 16}}, 1},
        {"body slam: one pixel further is out of reach", PlayerState::bodyslamfall, 10,
         {{64, kMaskBottom + 17}}, 0},
        {"body slam does not reach sideways", PlayerState::bodyslamfall, 0,
         {{right_gap5, side_y}}, 0},
    };
    for (const Probe& c : probes) {
        SCOPED_TRACE(c.name);
        Game g;
        g.h.add_ascii_room("a", kFlat);
        for (auto [bx, by] : c.blocks) g.put("a", "destroyable", bx, by);
        g.start("a");
        g.settle();
        ASSERT_EQ(g.p->x, kRestX);
        ASSERT_EQ(g.p->y, kRestY);
        const int before = g.count(kDestroyables);
        ASSERT_EQ(before, static_cast<int>(c.blocks.size())) << "walking in did not break them";
        g.p->enter(c.state);
        // Set after enter(), so that nothing done on entering the state can change the speed under
        // test.
        g.p->vsp = c.vsp;
        // Called directly instead of stepping the world, so the player stays at the exact position
        // from which the gaps were measured.
        collide_destructibles(*g.p);
        EXPECT_EQ(before - g.count(kDestroyables), c.broken);
        // Picks out the stacked pair. The dash attack also has two blocks, but they are in
        // separate probes and both go in the first call.
        if (c.blocks.size() == 2 && c.broken == 1) {
            collide_destructibles(*g.p);
            EXPECT_EQ(g.count(kDestroyables), 0) << "the second goes the next step";
        }
    }
}

TEST(Blocks, StopWalkersLikeWallsAndBreakUnderASprintWithoutASplat) {
    Game g;
    g.h.add_ascii_room("a", kFlat);
    g.put("a", "destroyable", 320, 128);
    g.start("a");
    g.settle();

    g.h.hold({kRight});
    g.h.step(90);
    ASSERT_EQ(g.count(kDestroyable), 1);
    // The block starts at 320, so the mask's last column is the one right before it.
    EXPECT_EQ(g.p->bbox_right(), 319) << "stopped at the block";

    // Backs away to have room for a run-up; starting against the block would not test a sprint
    // that arrives at speed.
    g.h.hold({kLeft});
    g.h.step(40);
    g.h.hold({kDash, kRight});
    int steps = 0;
    while (g.count(kDestroyable) == 1 && steps < 200) {
        g.h.step();
        ++steps;
        ASSERT_FALSE(g.p->in_state(PlayerState::bump)) << "splatted on the block";
    }
    ASSERT_EQ(g.count(kDestroyable), 0);
    EXPECT_TRUE(g.p->in_state(PlayerState::dash));
    const Real x_at_break = g.p->x;
    g.h.step(3);
    EXPECT_TRUE(g.p->in_state(PlayerState::dash));
    // More than 10 px in three steps: the player has kept its speed and was not stopped for a
    // moment by the break.
    EXPECT_GT(g.p->x, x_at_break + 10) << "runs on through the gap";
}

TEST(Blocks, BodySlamBreaksThroughAndGoesOnFalling) {
    const std::vector<std::string> shaft = {
        "..........",
        "..A.......",
        "..........",
        "..........",
        "..........",
        "..........",
        "##########",
    };
    Game g;
    g.h.add_ascii_room("a", shaft);
    g.put("a", "destroyable", 64, 96);
    g.start("a");
    g.settle();
    // The block's top is at 96. It lies right under the marker, so the player lands on it and not
    // on the floor at 192.
    ASSERT_EQ(g.p->y, 96 - 50) << "stands on the block";

    // Down has to be pressed in the air to start the slam; eight steps of jumping lift the player
    // off the block first.
    g.h.hold({kJump});
    g.h.step(8);
    g.h.hold({kDown});
    int steps = 0;
    while (g.count(kDestroyable) == 1 && steps < 120) {
        g.h.step();
        ++steps;
        ASSERT_FALSE(g.p->in_state(PlayerState::bodyslamland)) << "landed on the block";
    }
    ASSERT_EQ(g.count(kDestroyable), 0);
    // One more step after the break, to show that the slam goes on and does not end in a landing
    // where the block was.
    g.h.step();
    EXPECT_TRUE(g.p->in_state(PlayerState::bodyslamfall));
    g.h.release_all();
    g.h.step(60);
    EXPECT_EQ(g.p->y, 192 - 50) << "came down on the floor below";
}

TEST(Blocks, FirstBreakThrowsFourDebrisShakesAndSoundsByKind) {
    struct Case {
        const char* kind;
        const char* debrisspr;  // room setting, or nullptr
        const char* debris_sprite;
        bool whole_frames;
        const char* sound;
    };
    const Case cases[] = {
        {"destroyable", nullptr, "spr_destroyabledebris", true, "sfx_smallblock"},
        {"destroyablebig", nullptr, "spr_destroyable_bigdebris", true, "sfx_bigblock"},
        {"secretdestroyable", nullptr, "spr_destroyabledebris", false, "sfx_smallblock"},
        {"secretdestroyable", "spr_destroyable_butcherdebris1", "spr_destroyable_butcherdebris1",
         false, "sfx_smallblock"},
        {"secretdestroyablebig", nullptr, "spr_destroyable_bigdebris", false, "sfx_bigblock"},
        {"secretdestroyablebig", "spr_destroyable_bigbutcherdebris2",
         "spr_destroyable_bigbutcherdebris2", false, "sfx_bigblock"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + (c.debrisspr ? c.debrisspr : "default"));
        Game g;
        g.h.add_ascii_room("a", kFlat);
        auto& b = g.put("a", c.kind, 320, 64);
        if (c.debrisspr) b.props.push_back({"debrisspr", PropValue::string(c.debrisspr)});
        g.start("a");
        g.settle();
        g.sounds();
        Entity* block = g.h.world().find(kDestroyables);
        ASSERT_NE(block, nullptr);
        // Copied before the removal, because the block must not be read afterwards.
        const Id id = block->id;
        // Removing the entity is what sets off the debris, shake, sound and record, so the test
        // needs no player to break it.
        g.h.world().remove(block);

        auto debris = g.h.world().all_of(kDebris);
        ASSERT_EQ(debris.size(), 4u);
        for (Entity* e : debris) {
            auto* d = dynamic_cast<Debris*>(e);
            EXPECT_EQ(d->sprite_index->name, c.debris_sprite);
            EXPECT_EQ(d->x, 320);
            EXPECT_EQ(d->y, 64);
            EXPECT_GE(d->hsp, -2);
            EXPECT_LT(d->hsp, 4);
            EXPECT_GE(d->image_index, 0);
            // Ordinary blocks give their debris a whole frame, 0, 1 or 2. Secret ones may start
            // between two frames, anywhere from 0 up to but not including 2.
            if (c.whole_frames) {
                EXPECT_EQ(d->image_index, floor(d->image_index));
                EXPECT_LE(d->image_index, 2);
            } else {
                EXPECT_LT(d->image_index, 2);
            }
        }
        EXPECT_EQ(the_camera()->shake, 15);
        auto s = g.sounds();
        EXPECT_TRUE(has(s, c.sound));
        EXPECT_TRUE(recorded(run().saveroom, id));
    }
}

TEST(Blocks, DebrisFallsWithoutCollisionUpToTwentyPixelsAStep) {
    Game g;
    g.h.add_ascii_room("a", kFlat);
    g.start("a");
    auto* d = g.h.world().spawn_as<Debris>(kDebris, 100, 100, 2);
    d->hsp = 3;
    g.h.step();
    EXPECT_EQ(d->vsp, 0.5);
    EXPECT_EQ(d->x, 103);
    // The first step moves the debris 1.5 px down, one more than its vsp of 0.5 alone would give.
    EXPECT_EQ(d->y, 100 + 1 + 0.5);
    g.h.step(60);
    // Gaining 0.5 a step, it reaches 20 after 40 steps; without the limit the 61 steps so far
    // would have made it 30.5.
    EXPECT_EQ(d->vsp, 20);
    EXPECT_GT(d->y, g.h.world().room_height()) << "through the floor, still there";
    EXPECT_EQ(g.count(kDebris), 1);
}

// Room with both tile layers filled, for the secret blocks.
void add_tiles(RoomData& r) {
    for (const char* name : {"Tiles_1", "Tiles_2"}) {
        TileLayer l;
        l.name = name;
        l.width = r.width / 32;
        l.height = r.height / 32;
        // Fills each cell with gid 1, so that 0 later means a tile was cleared. A room of 640 x
        // 192 has 20 x 6 cells of 32 px.
        l.gids.assign(static_cast<size_t>(l.width * l.height), 1);
        r.tile_layers.push_back(l);
    }
}

uint32_t tile(World& w, const char* layer, double x, double y) {
    LiveTileLayer* l = w.tile_layer(layer);
    // Takes pixels and looks up the 32 px cell that holds them. A missing layer gives 99, which is
    // neither the cleared 0 nor the filled 1, so a check fails instead of passing by accident.
    return l ? l->data.gid_at(static_cast<int>(x) / 32, static_cast<int>(y) / 32) : 99;
}

TEST(Blocks, StayBrokenOnRevisitsWithTheirTilesUntilTheRunIsReset) {
    Game g;
    // The tiles go into the room's data before start(), so each later visit begins with full
    // layers and the broken blocks have to clear them again.
    add_tiles(g.h.add_ascii_room("a", kFlat));
    g.h.add_ascii_room("b", kFlatB);
    g.put("a", "destroyable", 320, 64);
    g.put("a", "secretdestroyable", 384, 64);
    g.put("a", "secretdestroyablebig", 448, 32);
    g.start("a");
    g.settle();
    World& w = g.h.world();

    for (Entity* b : w.all_of(kDestroyables)) w.remove(b);
    g.h.step(5);  // let the shake die down
    EXPECT_EQ(run().saveroom.size(), 3u);
    EXPECT_EQ(tile(w, "Tiles_1", 384, 64), 0u);
    EXPECT_EQ(tile(w, "Tiles_2", 384, 64), 1u) << "second layer goes from the next visit on";
    // The big block at (448, 32) is 64 px square and clears the four cells under it; the cell at
    // 512, right beside it, must stay.
    for (auto [cx, cy] : {std::pair{448, 32}, {480, 32}, {448, 64}, {480, 64}})
        EXPECT_EQ(tile(w, "Tiles_1", cx, cy), 0u) << cx << "," << cy;
    EXPECT_EQ(tile(w, "Tiles_1", 512, 32), 1u);

    g.go("b");
    // Empties the list, so that the sounds checked below come from the return visit alone.
    g.sounds();
    g.go("a");
    // Blocks already on record go away as the room loads, without debris, shake or sound, and
    // without being recorded a second time.
    EXPECT_EQ(g.count(kDestroyables), 0);
    EXPECT_EQ(g.count(kDebris), 0);
    EXPECT_EQ(the_camera()->shake, 0);
    auto s = g.sounds();
    EXPECT_FALSE(has(s, "sfx_smallblock") || has(s, "sfx_bigblock"));
    EXPECT_EQ(run().saveroom.size(), 3u);
    EXPECT_EQ(tile(w, "Tiles_1", 384, 64), 0u);
    EXPECT_EQ(tile(w, "Tiles_2", 384, 64), 0u);
    EXPECT_EQ(tile(w, "Tiles_1", 480, 64), 0u);
    EXPECT_EQ(tile(w, "Tiles_2", 480, 64), 1u) << "the big block never touches Tiles_2";

    // The reset leaves the loaded room alone; going to b and back builds it anew, this time with
    // nothing on record.
    reset();
    g.go("b");
    g.go("a");
    EXPECT_EQ(g.count(kDestroyables), 3);
    EXPECT_EQ(tile(w, "Tiles_1", 384, 64), 1u);
    EXPECT_EQ(tile(w, "Tiles_2", 384, 64), 1u);
}

TEST(Blocks, BreakInARoomWithoutTileLayers) {
    Game g;
    g.h.add_ascii_room("a", kFlat);
    g.put("a", "secretdestroyable", 384, 64);
    g.put("a", "secretdestroyablebig", 448, 32);
    g.start("a");
    g.settle();
    for (Entity* b : g.h.world().all_of(kDestroyables)) g.h.world().remove(b);
    EXPECT_EQ(g.count(kDestroyables), 0);
    // Four pieces from each of the two blocks: the missing layers must not cut the break short.
    EXPECT_EQ(g.count(kDebris), 8);
}

// ----------------------------------------------------------- collectibles

TEST(Collectibles, PointsArriveWithTheTokenAndShakeTheCounter) {
    struct Case {
        const char* kind;
        double value;
    };
    for (const Case& c : {Case{"collect", 10}, Case{"bigcollect", 50}}) {
        SCOPED_TRACE(c.kind);
        Game g;
        g.h.add_ascii_room("a", kFlat);
        g.put("a", c.kind, kRestX, kRestY + 20);
        g.start("a");
        g.sounds();
        int steps = 0;
        while (g.count(KindRef::named(c.kind)) == 1 && steps < 100) {
            g.h.step();
            ++steps;
        }
        ASSERT_EQ(g.count(KindRef::named(c.kind)), 0);
        auto s = g.sounds();
        EXPECT_TRUE(has(s, "sfx_collect1") || has(s, "sfx_collect2") || has(s, "sfx_collect3"));
        EXPECT_EQ(run().collect, 0) << "nothing at the touch";
        EXPECT_EQ(g.count(kCollectHud), 1);
        // rfind with position 0 compares at the start of the name only, so it returns 0 exactly
        // when the name begins with that prefix.
        EXPECT_EQ(g.h.world().find(kCollectHud)->sprite_index->name.rfind(
                      c.value == 10 ? "spr_collect" : "spr_bigcollect", 0),
                  0u);
        // The step count carries on from the loop above, so 200 limits touch and flight together.
        // The check stands before the step: while the token exists, nothing may have been paid.
        while (g.count(kCollectHud) == 1 && steps < 200) {
            EXPECT_EQ(run().collect, 0);
            g.h.step();
            ++steps;
        }
        EXPECT_EQ(run().collect, c.value);
        EXPECT_EQ(the_camera()->collectshake, 10);
    }
}

TEST(Collectibles, TokenReachesTheCounterFromAnyPlaceOnTheScreen) {
    struct Case {
        double vx, vy;  // where on the screen it starts
        int steps;
    };
    const Case cases[] = {
        {480, 270, 19},  // the middle: 446.8 px away
        {50, 10, 1},     // above and left of the counter: at once
        {20, 300, 12},   // at the left edge: arrives when it rises past y 35
        {400, 20, 13},   // in the band above the counter: arrives passing it
        {100, 35, 1},    // on the counter
    };
    for (const Case& c : cases) {
        for (double view_x : {0.0, 1234.0}) {
            SCOPED_TRACE(std::to_string(c.vx) + "," + std::to_string(c.vy) + " view " +
                         std::to_string(view_x));
            Game g;
            g.h.add_ascii_room("a", kFlat);
            g.start("a");
            run().collect = 0;
            View& v = g.h.world().view();
            // The view is moved away from the origin because the token is spawned in room
            // coordinates and then lives in screen coordinates. The next checks expect the view's
            // offset to be gone, and the flight time must not depend on it.
            v.x = view_x;
            v.y = 77;
            auto* t = g.h.world().spawn_as<CollectHud>(kCollectHud, v.x + c.vx, v.y + c.vy, -12);
            t->collectval = 10;
            EXPECT_EQ(t->x, c.vx);
            EXPECT_EQ(t->y, c.vy);
            int n = 0;
            while (g.count(kCollectHud) == 1 && n < 100) {
                g.h.step();
                ++n;
            }
            EXPECT_EQ(n, c.steps);
            EXPECT_EQ(run().collect, 10);
        }
    }
}

TEST(Collectibles, TokenInFlightAtARoomChangeStillPaysUnlessTheRunWasReset) {
    for (bool reset_first : {false, true}) {
        SCOPED_TRACE(reset_first ? "after a reset" : "plain room change");
        Game g;
        g.h.add_ascii_room("a", kFlat);
        g.h.add_ascii_room("b", kFlatB);
        g.put("a", "collect", kRestX, 40);  // where the player appears
        g.start("a");
        g.h.step(2);
        ASSERT_EQ(g.count(kCollect), 0);
        auto* t = g.h.world().find_as<CollectHud>(kCollectHud);
        ASSERT_NE(t, nullptr);
        // Moved by hand so that it cannot arrive before the room changes; any payment must then
        // come from the change itself.
        t->x = 900;  // far out on the screen, many steps from the counter
        t->y = 520;
        // Done while the token is in flight: points from the old run must not be paid into the new
        // one.
        if (reset_first) reset();
        g.go("b");
        EXPECT_EQ(g.count(kCollectHud), 0);
        EXPECT_EQ(run().collect, reset_first ? 0 : 10);
    }
}

TEST(Collectibles, HealthPickupAddsUpToEightAndIsUsedUpEvenAtFull) {
    for (double hp : {5.0, 8.0}) {
        SCOPED_TRACE(hp);
        Game g;
        g.h.add_ascii_room("a", kFlat);
        g.put("a", "hppickup", kRestX, kRestY + 20);
        g.start("a");
        // Set after start() and before the first step, so it is the value that the pickup finds.
        run().p1_hp = hp;
        int steps = 0;
        while (g.count(kHpPickup) == 1 && steps < 100) {
            g.h.step();
            ++steps;
        }
        ASSERT_EQ(g.count(kHpPickup), 0);
        EXPECT_EQ(run().p1_hp, std::min(hp + 1, 8.0));
        Entity* n = g.h.world().find(kPlusNumber);
        ASSERT_NE(n, nullptr);
        // Taken after the step that made the number, so the hundred steps below, 10 + 89 + 1, are
        // counted from the next one.
        const Real y0 = n->y;
        g.h.step(10);
        EXPECT_EQ(n->y, y0 - 10) << "rises a pixel a step";
        g.h.step(89);
        EXPECT_EQ(g.count(kPlusNumber), 1);
        g.h.step();
        EXPECT_EQ(g.count(kPlusNumber), 0) << "gone after 100 steps";
    }
}

TEST(Collectibles, TakenOnesStayAwayOnRevisitsUntilTheRunIsReset) {
    Game g;
    g.h.add_ascii_room("a", kFlat);
    g.h.add_ascii_room("b", kFlatB);
    // Three pickups lie along the player's fall at y 130, 110 and 90. The two that score are worth
    // 10 + 50 = 60.
    g.put("a", "collect", kRestX, kRestY + 20);
    g.put("a", "bigcollect", kRestX, kRestY);
    g.put("a", "hppickup", kRestX, kRestY - 20);
    g.put("a", "collect", 500, 100);  // out of reach
    g.start("a");
    // Long enough for the player to touch them and for both tokens to reach the counter, as points
    // count on arrival.
    g.h.step(60);
    ASSERT_EQ(run().collect, 60);
    // The one left over is the collectible at (500, 100).
    ASSERT_EQ(g.count(kCollect) + g.count(kBigCollect) + g.count(kHpPickup), 1);

    g.go("b");
    g.go("a");
    EXPECT_EQ(g.count(kCollect), 1);
    EXPECT_EQ(g.count(kBigCollect), 0);
    EXPECT_EQ(g.count(kHpPickup), 0);
    EXPECT_EQ(g.count(kCollectHud), 0);
    EXPECT_EQ(g.count(kPlusNumber), 0);
    g.h.step(60);
    EXPECT_EQ(run().collect, 60) << "nothing is paid twice";

    reset();
    g.go("b");
    g.go("a");
    g.h.step(60);
    // The reset had put the count back to 0, so 60 here is a second full payment and not the old
    // total.
    EXPECT_EQ(run().collect, 60) << "all back and taken again";
    // The number from the health pickup is still rising, as 60 steps are fewer than the hundred it
    // lasts.
    EXPECT_EQ(g.count(kPlusNumber), 1);
}

}  // namespace
}  // namespace vt::test
