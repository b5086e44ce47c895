// The butcher: waking, chasing and swinging, lying in wait, the butcher_4
// scene, markers, butcher_7's fall back in, butcher_12's hidden start,
// hiding crates and the eye.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "audio/music.h"
#include "audio/sound.h"
#include "chaser/alarm.h"
#include "chaser/frankeye.h"
#include "chaser/frankposchange.h"
#include "chaser/frankwurst.h"
#include "chaser/hidecrate.h"
#include "display/tutorialtimer.h"
#include "enemies/hitboxes.h"
#include "enemies/killeffects.h"
#include "fixtures/enemies/fixture.h"
#include "level/followerparent.h"
#include "world/flow.h"
#include "world/runstate.h"

namespace vt::test {
namespace {

// Exercises the butcher and what surrounds him by building small text-drawn rooms, stepping a
// headless world and comparing his state, sprite, position and music with the shared run state. A
// test first lays out its rooms and objects through room(), butcher() and the harness, because
// begin() starts the room from what has been placed by then. begin() also stores the player and
// the butcher, and the tests then advance with step() or step_until(). The stored butcher pointer
// is not refreshed by enter(), so tests that change rooms count or look up entities anew
// afterwards. Run state such as saveroom and hide_notif outlives a room change, and several tests
// leave a room and return to prove it.
class ChaserTest : public EnemyFixture {
protected:
    // A flat room `cols` wide, the player arriving at x = 80 and standing at
    // y = 142 on a floor that holds the butcher too.
    RoomData& room(const std::string& name, int cols = 40) {
        std::vector<std::string> rows(7, std::string(static_cast<size_t>(cols), '.'));
        // The 'A' places the player's arrival: cells are 32 pixels wide, so column 2 starts at 64
        // and its middle is x = 80. Distances in the tests below are reckoned from that point.
        rows[2][2] = 'A';
        rows[6] = std::string(static_cast<size_t>(cols), '#');
        RoomData& r = h.add_ascii_room(name, rows);
        monster_floor(h, name, cols);
        return r;
    }

    // The state number becomes a ChaserState: the tests use 0 for dormant, 2 for chase and 3 for
    // approach. The placement is returned so that a test can still flip him, hide him or add
    // properties before the room starts.
    Placement& butcher(const std::string& name, double x, int state) {
        Placement& f = h.add_object(name, "frankwurst", x, kOnFloor);
        f.props.push_back({"state", PropValue::number(state)});
        return f;
    }

    // Enters the room; with `settled` the player has landed first (the
    // butcher may have moved meanwhile).
    void begin(const std::string& name, bool settled = true) {
        h.start(name);
        p = the_player();
        // Settling runs steps, so the world has already moved on when it ends. Tests that need the
        // very first step of a room, such as the butcher_4 scene, pass false.
        if (settled) settle();
        f = first<Frankwurst>(kFrankwurst);
        // The result is dropped on purpose: reading the sounds empties the record, so later checks
        // hear only what is played after this point.
        sounds();
    }

    // Declaring in() here hides the base class's overloads, which is why the using line follows;
    // without it in(PlayerState::hurt) would not compile in these tests.
    bool in(ChaserState s) const { return f->in_state(s); }
    using EnemyFixture::in;
    std::string music() const { return the_music()->mus; }

    Frankwurst* f = nullptr;
};

struct WakeCase {
    const char* name;
    int key, with;  // keys held; `with` is 0 for none
    bool wakes;
};

// GoogleTest finds this by argument-dependent lookup. Without it a parameter is printed as raw
// bytes, which include the address held in `name` and so differ from run to run.
void PrintTo(const WakeCase& c, std::ostream* os) { *os << c.name; }

class WakeTest : public ChaserTest, public ::testing::WithParamInterface<WakeCase> {};

TEST_P(WakeTest, OnlyASprintSlapOrDashAttackInTheTriggerWakesHim) {
    const WakeCase& c = GetParam();
    room("butcher_3");
    // The trigger spans x = 0 to 320 and so already covers the player at 80. Being inside it is
    // therefore not what decides the outcome; the move is.
    h.add_object("butcher_3", "alarm", 0, 0, 320, 192);
    butcher("butcher_3", 1100, 0);
    begin("butcher_3");
    EXPECT_EQ(sprite_of(f), "spr_frankwurst_deactivated");

    if (c.with != 0) h.hold({c.key, c.with});
    else h.hold({c.key});
    // The result is not asserted, since for walk and jump the trigger has to survive all 40 steps.
    // The next line compares the outcome with the case instead.
    step_until([&] { return count(kAlarm) == 0; }, 40);
    EXPECT_EQ(count(kAlarm) == 0, c.wakes);
    EXPECT_EQ(run().vuder_spotted, c.wakes ? 1 : 0);
    if (c.wakes) {
        // The wait ends as soon as the trigger is gone, so he is still in his waking pictures
        // here, while the chase music has already begun.
        EXPECT_EQ(sprite_of(f), "spr_frankwurst_activate");
        EXPECT_EQ(music(), "mus_frankchase");
    } else {
        EXPECT_EQ(sprite_of(f), "spr_frankwurst_deactivated");
        EXPECT_TRUE(in(ChaserState::dormant));
    }
}

INSTANTIATE_TEST_SUITE_P(Moves, WakeTest,
                         ::testing::Values(WakeCase{"walk", kRight, 0, false},
                                           WakeCase{"jump", kJump, 0, false},
                                           WakeCase{"sprint", kDash, kRight, true},
                                           WakeCase{"slap", kAttack, 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChaserTest, AfterWakingHeRunsAtFourThenEight) {
    room("butcher_3");
    butcher("butcher_3", 1000, 0);
    begin("butcher_3");
    // Showing the waking sprite directly starts the animation without a trigger, so the count
    // below measures the animation alone.
    f->show(f->spr_activate);
    int waking = 0;
    // The bound of 100 ends the loop if he never gives chase; the exact count below then fails
    // instead of the test hanging.
    while (!in(ChaserState::chase) && waking < 100) {
        h.step();
        ++waking;
    }
    // Eight pictures at 0.25: the last is reached on the 29th step.
    EXPECT_EQ(waking, 29);
    // The moves are negative because he runs left, from x = 1000 toward the player near 80. The
    // first step of the chase covers 4 pixels and the later ones 8.
    std::vector<double> moves;
    for (int i = 0; i < 3; ++i) {
        const Real before = f->x;
        h.step();
        moves.push_back((f->x - before).v);
    }
    EXPECT_EQ(moves, (std::vector<double>{-4, -8, -8}));
    EXPECT_EQ(sprite_of(f), "spr_frankwurst_chase");
    EXPECT_EQ(f->image_xscale, 1) << "1 faces left, toward the player";
}

TEST_F(ChaserTest, HeStopsBesideThePlayerSwingsAndWaitsFiftyStepsToSwingAgain) {
    room("butcher_3");
    butcher("butcher_3", 400, 2);
    begin("butcher_3");
    // Invulnerability keeps the swing from costing health, so the test can tell a recorded attack
    // (vuder_attacked) from a lost hit point (p1_hp stays 8).
    pose([](Player& pl) { pl.inv_frames = 1; });

    ASSERT_TRUE(step_until([&] { return in(ChaserState::attack); }, 200));
    EXPECT_LT(abs(p->x - f->x), 28) << "it swings at a player overlapping its mask";
    EXPECT_EQ(sprite_of(f), "spr_frankwurst_attack");

    int with_hitbox = 0;
    // One wait does three jobs: it counts the steps on which the fork's hitbox exists, checks that
    // he is attacking on each of them, and ends when he returns to the chase.
    ASSERT_TRUE(step_until([&] {
        if (count(kForkHitbox) > 0) {
            ++with_hitbox;
            EXPECT_TRUE(in(ChaserState::attack));
        }
        return in(ChaserState::chase);
    }, 60));
    EXPECT_EQ(with_hitbox, 12) << "from the third picture of six to the last";
    EXPECT_EQ(count(kForkHitbox), 0);
    EXPECT_EQ(run().vuder_attacked, 1) << "recorded even though nothing was lost";
    EXPECT_EQ(run().p1_hp, 8);

    // Beside the player it stands, silent, until the cooldown is over.
    int chase_steps = 0;
    // The counter goes up before the attack test, so the step of the new swing is included: 49
    // checks find him idle beside the player and the 50th finds him attacking.
    ASSERT_TRUE(step_until([&] {
        ++chase_steps;
        if (in(ChaserState::attack)) return true;
        EXPECT_EQ(sprite_of(f), "spr_frankwurst_idle");
        EXPECT_LT(abs(p->x - f->x), 18);
        EXPECT_FALSE(sound_playing("sfx_frankfootsteps"));
        return false;
    }, 100));
    EXPECT_EQ(chase_steps, 50);
}

TEST_F(ChaserTest, HisSwingHurtsEvenASlammingPlayer) {
    room("butcher_3");
    butcher("butcher_3", 200, 2);
    begin("butcher_3", false);
    bool slamming_when_hit = false;
    pose([&](Player& pl) {
        // Posing has to stop once the player is hurt; entering bodyslamland again would overwrite
        // the very state the wait below is looking for.
        if (pl.in_state(PlayerState::hurt)) return;
        pl.enter(PlayerState::bodyslamland);
        // Pinning the position and clearing the fall speed keeps the player on one spot of the
        // floor, so the butcher is the one who closes the distance.
        pl.x = 80;
        pl.y = kOnFloor;
        pl.vsp = 0;
        slamming_when_hit = true;
    });
    ASSERT_TRUE(step_until([&] { return in(PlayerState::hurt); }, 200));
    EXPECT_TRUE(slamming_when_hit);
    EXPECT_EQ(run().p1_hp, 7);
    EXPECT_EQ(run().vuder_attacked, 1);
    EXPECT_EQ(count(kStar), 0) << "the harsh routine throws no stars";
}

struct FootstepCase {
    const char* name;
    double x, y;
    bool heard;
};

void PrintTo(const FootstepCase& c, std::ostream* os) { *os << c.name; }

class FootstepTest : public ChaserTest, public ::testing::WithParamInterface<FootstepCase> {};

TEST_P(FootstepTest, FootstepsOnlyWhileRunningOnTheGroundInView) {
    const FootstepCase& c = GetParam();
    // Seventy cells make 2240 pixels, much wider than the 960-pixel view. With the player at 80
    // the view rests at the left edge, so x = 700 is inside it and 1900 is not.
    room("butcher_3", 70);
    h.add_object("butcher_3", "frankwurst", c.x, c.y)
        .props.push_back({"state", PropValue::number(2)});
    begin("butcher_3", false);
    bool heard = false;
    // Eight steps are few enough to keep each case what it is: at 8 pixels a step he gets from
    // 1900 no nearer than 1836, still out of view.
    for (int i = 0; i < 8; ++i) {
        h.step();
        // Each read empties the record, so the result is gathered over the steps; looking only
        // after the loop would miss a footstep from an earlier one.
        heard = heard || has(sounds(), "sfx_frankfootsteps");
    }
    EXPECT_EQ(heard, c.heard);
}

INSTANTIATE_TEST_SUITE_P(Places, FootstepTest,
                         ::testing::Values(FootstepCase{"in_view", 700, kOnFloor, true},
                                           FootstepCase{"out_of_view", 1900, kOnFloor, false},
                                           FootstepCase{"in_the_air", 700, -60, false}),
                         [](const auto& info) { return std::string(info.param.name); });

class ApproachTest : public ChaserTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ApproachTest, LyingInWaitHeWalksAheadAndChasesOnlyAPlayerHeCanSee) {
    const bool in_crate = GetParam();
    room("butcher_8", 30);
    // From 600 to the player at 80 is 520 pixels, within the 575 at which he sets off, yet beyond
    // the 380 at which he gives chase. He therefore has to walk before he can see anyone.
    butcher("butcher_8", 600, 3).props.push_back({"sprite_index", PropValue::string("spr_frankwurst_walk")});
    // At x = 16 the crate stands over the player's arrival point, so the player is hidden without
    // pressing a key.
    if (in_crate) h.add_object("butcher_8", "hidecrate", 16, 96);
    begin("butcher_8");

    bool chased = false;
    Real closest = 1e9;
    // The loop ends when he gives chase or is 40 pixels past the player. Walking from 600 to 40 at
    // 5 pixels a step takes 112 steps, so the limit of 150 leaves room for the whole walk.
    for (int i = 0; i < 150 && !chased && closest > p->x - 40; ++i) {
        const Real before = f->x;
        h.step();
        chased = in(ChaserState::chase);
        // The step on which the chase begins is left out, because the walking speed of 5 is
        // promised only while he is still approaching.
        if (!chased) {
            EXPECT_EQ(f->x - before, -5) << "it walks the way it faces";
            closest = min(closest, f->x);
        }
    }
    EXPECT_EQ(chased, !in_crate);
    if (in_crate) EXPECT_LT(closest, p->x) << "it walked past the hidden player";
    else EXPECT_EQ(music(), "mus_frankchase");
}

INSTANTIATE_TEST_SUITE_P(Hidden, ApproachTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "in_crate" : "in_sight"; });

// The distances the chase turns on, each just inside and just outside: he
// sets off walking at 575 pixels from the player and gives chase at 380; a
// hiding crate sounds its alert at 400.
TEST_F(ChaserTest, HeSetsOffAndGivesChaseAndTheCrateAlertsWithinTheirDistances) {
    struct Case {
        const char* what;
        double gap;
        bool walks, chases;
    };
    // Each pair straddles one limit, and both limits are strict: 575 leaves him standing and 574
    // sets him walking, while 380 keeps him walking and 379 starts the chase.
    const Case butcher_cases[] = {
        {"out of reach", 575, false, false},
        {"in reach", 574, true, false},
        {"out of sight", 380, true, false},
        {"in sight", 379, true, true},
    };
    const std::string name = "butcher_8";
    room(name, 60);
    // Both begin well out of reach, he about 1720 pixels from the player and the crate about 1520,
    // so settling the player cannot set off either of them early.
    butcher(name, 1800, 3);
    h.add_object(name, "hidecrate", 1600, 96);
    begin(name);
    World& w = h.world();
    Entity* crate = first(kHideCrate);
    ASSERT_NE(crate, nullptr);
    ASSERT_FALSE(in(ChaserState::chase));
    ASSERT_EQ(f->start, 0) << "far off he stands";
    ASSERT_EQ(run().hide_notif, 0);
    // Each at the gap wanted, away from the player, then one step.
    auto place = [&](Entity& e, double gap) {
        // Shifts the entity by the difference between the measured and the wanted distance:
        // measured 1000 with a gap of 380 moves it 620 to the left. This holds only for an entity
        // to the right of the player, and the assertion after it confirms the result.
        e.x = e.x - (w.distance_to_object(e, *p) - gap);
        ASSERT_EQ(w.distance_to_object(e, *p).v, gap);
    };
    // Puts the crate far beyond its 400 pixels, so that hide_notif is still 0 when the crate's own
    // cases begin.
    crate->x = 3000;
    for (const Case& c : butcher_cases) {
        SCOPED_TRACE(c.what);
        // State and start carry over from the case before, which may have left him walking or
        // chasing, so both are put back before he is placed.
        f->set_state(ChaserState::approach);
        f->start = 0;
        place(*f, c.gap);
        h.step();
        EXPECT_EQ(f->start == 1, c.walks);
        EXPECT_EQ(in(ChaserState::chase), c.chases);
    }
    f->x = 1e5;
    f->set_state(ChaserState::approach);
    // The order matters: the alert sounds once per run, so 400 has to be tried while hide_notif is
    // still 0. After 399 has set it, a silent crate would prove nothing.
    for (const auto& [gap, alerts] : {std::pair{400.0, false}, std::pair{399.0, true}}) {
        SCOPED_TRACE(gap);
        place(*crate, gap);
        h.step();
        EXPECT_EQ(run().hide_notif == 1, alerts);
    }
}

TEST_F(ChaserTest, LyingInWaitHeStandsUntilThePlayerComesNear) {
    room("butcher_8", 30);
    // 760 - 80 = 680 pixels, more than the 575 at which he sets off.
    butcher("butcher_8", 760, 3);
    begin("butcher_8");
    h.step(60);
    EXPECT_EQ(f->x, 760);
    EXPECT_TRUE(in(ChaserState::approach));
}

TEST_F(ChaserTest, TheButcher4SceneEndsWithHimWalkingOffForTheRun) {
    room("butcher_4", 50);
    room("butcher_3");
    // 408 - 80 = 328 pixels: near enough for the 335 that begins the scene, but not so near that
    // he gives chase.
    butcher("butcher_4", 408, 0);
    begin("butcher_4", false);
    h.step();
    const Id who = f->id;
    EXPECT_TRUE(recorded(run().saveroom, who)) << "within 335 pixels the scene begins";
    EXPECT_EQ(the_music()->musSlowdown, 1);
    EXPECT_EQ(sprite_of(f), "spr_frankwurst_idle");

    int waited = 0;
    while (!in(ChaserState::walkout) && waited < 300) {
        EXPECT_EQ(f->x, 408);
        h.step();
        ++waited;
    }
    EXPECT_EQ(waited, 200);
    EXPECT_EQ(sprite_of(f), "spr_frankwurst_walk");
    const Real before = f->x;
    h.step();
    EXPECT_EQ(f->x - before, 5);
    EXPECT_EQ(f->image_xscale, -1) << "facing right";

    // At 5 pixels a step, 200 steps take him from 413 to about 1413, short of the room's end at
    // 1600. He must therefore be gone before he reaches the edge.
    ASSERT_TRUE(step_until([&] { return count(kFrankwurst) == 0; }, 200));
    EXPECT_EQ(the_music()->musSlowdown, 0);

    // Coming back builds the room again from its placements, his included; the id recorded in
    // saveroom is what keeps him out.
    enter("butcher_3");
    enter("butcher_4");
    EXPECT_EQ(count(kFrankwurst), 0);
}

TEST_F(ChaserTest, ComingTooCloseInTheButcher4SceneStartsTheChase) {
    room("butcher_4", 50);
    // Only 128 pixels from the player, against 328 in the scene above, which is close enough to
    // turn the scene into a chase.
    butcher("butcher_4", 208, 0);
    begin("butcher_4", false);
    h.step();
    EXPECT_TRUE(in(ChaserState::chase));
    EXPECT_EQ(the_music()->musSlowdown, 0);
    EXPECT_EQ(music(), "mus_frankchase");
    // Longer than the scene's wait of 200 steps, so a countdown left running would have sent him
    // walking off by now.
    h.step(220);
    EXPECT_EQ(count(kFrankwurst), 1);
    EXPECT_FALSE(in(ChaserState::walkout));
}

TEST_F(ChaserTest, InButcher7HeFallsBackInFromAboveTheCornerOnce) {
    room("butcher_7", 25);
    Placement& b = butcher("butcher_7", 640, 3);
    b.xscale = -1;  // facing right, toward the room's edge
    begin("butcher_7");
    Real last_x = f->x;
    // last_x keeps his position from the step before he is moved, which shows that he had passed
    // the room's right edge at 25 * 32 = 800.
    ASSERT_TRUE(step_until([&] {
        if (f->x == 112 && f->y == -92) return true;
        last_x = f->x;
        return false;
    }, 80));
    EXPECT_GT(last_x, 800) << "it had left the room";
    int relocations = 0;
    // The first wait stopped on the step that moved him, so seeing (112, -92) again would mean he
    // had been put back a second time instead of falling.
    EXPECT_TRUE(step_until([&] {
        if (f->x == 112 && f->y == -92) ++relocations;
        return f->y == kOnFloor;
    }, 80)) << "it falls back in";
    EXPECT_EQ(relocations, 0) << "not again while it comes in from above";
}

TEST_F(ChaserTest, AMarkerMovesASleepingButcherOnceAndCanTakeHimForTheRun) {
    room("butcher_7");
    room("butcher_6");
    butcher("butcher_7", 900, 0);
    // The marker's area, 200 by 192 from the corner, takes in the player's arrival at x = 80, so
    // it acts on the first step.
    Placement& m = h.add_object("butcher_7", "frankposchange", 0, 0, 200, 192);
    m.props.push_back({"frankposx", PropValue::number(600)});
    m.props.push_back({"frankposy", PropValue::number(100)});
    // With removefrank at 1 his id goes into saveroom as he is moved, which is why he is missing
    // when the room is entered again below.
    m.props.push_back({"removefrank", PropValue::number(1)});
    begin("butcher_7", false);
    h.step();

    EXPECT_EQ(f->x, 600);
    EXPECT_TRUE(in(ChaserState::approach));
    EXPECT_TRUE(first<FrankPosChange>(kFrankPosChange)->activated);
    EXPECT_TRUE(recorded(run().saveroom, f->id));
    // The player is still within the marker, so moving him away gives it every chance to act
    // again; a second action would put him back at 600.
    f->x = 1000;
    f->y = kOnFloor;
    h.step();
    EXPECT_NE(f->x, 600) << "each marker acts once per visit";

    enter("butcher_6");
    enter("butcher_7");
    EXPECT_EQ(count(kFrankwurst), 0);
}

TEST_F(ChaserTest, AMarkerLeavesAChasingButcherAlone) {
    room("butcher_7");
    butcher("butcher_7", 900, 2);
    Placement& m = h.add_object("butcher_7", "frankposchange", 0, 0, 200, 192);
    m.props.push_back({"frankposx", PropValue::number(600)});
    m.props.push_back({"frankposy", PropValue::number(100)});
    begin("butcher_7", false);
    h.step(3);
    EXPECT_TRUE(in(ChaserState::chase));
    // A marker that finds him chasing is not used up either: it stays unactivated, and nothing is
    // recorded for the run.
    EXPECT_FALSE(first<FrankPosChange>(kFrankPosChange)->activated);
    EXPECT_TRUE(run().saveroom.empty());
}

TEST_F(ChaserTest, InButcher12HeIsHiddenUntilAnyTouchAndThenRunsFaster) {
    room("butcher_12");
    butcher("butcher_12", 900, 0).visible = false;
    // The trigger starts at x = 300, away from the arrival, so the player has to walk into it.
    // Plain walking, which wakes nobody in butcher_3, is enough here.
    h.add_object("butcher_12", "alarm", 300, 0, 64, 192);
    begin("butcher_12");
    EXPECT_FALSE(f->visible);
    EXPECT_TRUE(in(ChaserState::dormant));

    h.hold({kRight});
    ASSERT_TRUE(step_until([&] { return count(kAlarm) == 0; }, 100));
    EXPECT_TRUE(f->visible);
    EXPECT_TRUE(in(ChaserState::chase));
    EXPECT_EQ(run().vuder_spotted, 0);
    EXPECT_EQ(music(), "mus_frankchase");
    h.release_all();
    // A chase opens with a slower step, as the four-then-eight test shows, so the speed is read
    // once that has passed.
    h.step(2);
    EXPECT_EQ(f->hsp, -9.2);
    const Real before = f->x;
    h.step();
    EXPECT_EQ(f->x - before, -9) << "moves are whole pixels";
}

// The run reset gathers parts from the music, the player, the clock, the
// followers and the sounds; restarted in the middle of a chase, every one of
// them must have had its say, and the chase's room none.
TEST_F(ChaserTest, ARestartMidChaseLeavesNothingOfTheOldRun) {
    room("butcher_3", 70);
    room("butcher_1");
    butcher("butcher_3", 700, 2);
    begin("butcher_3", false);
    h.world().spawn(kFollowerParent, 60, kOnFloor);
    RunState& rs = run();
    rs.collect = 1300;
    rs.p1_hp = 3;
    rs.saveroom = {11};
    rs.vuder_attacked = rs.hide_notif = 1;
    rs.tutorial_seconds = 40;
    Music* m = the_music();
    m->musPitch = 0.5;
    m->musSlowdown = 1;
    TutorialTimer* t = the_tutorialtimer();
    t->started = t->stop = 1;
    p->enter(PlayerState::hurt);
    // The restart alarm is set far beyond the 30 steps below, so it cannot fire by itself; the
    // reset has to clear it.
    p->alarm[player_alarm::kRestart] = 500;
    bool heard = false;
    // Waits until a footstep has really sounded, so that the silence checked after the reset means
    // a sound was stopped and not that none had begun.
    for (int i = 0; i < 30 && !heard; ++i) {
        h.step();
        heard = has(sounds(), "sfx_frankfootsteps");
    }
    ASSERT_TRUE(heard) << "the chase is on";
    ASSERT_TRUE(in(ChaserState::chase)) << f->state.v;
    const std::string track = music();
    ASSERT_TRUE(sound_playing(track)) << track;

    // As the pause menu's restart does it.
    h.world().goto_room("butcher_1");
    reset();

    EXPECT_EQ(rs.collect, 0);
    EXPECT_EQ(rs.p1_hp, 8);
    EXPECT_TRUE(rs.saveroom.empty());
    EXPECT_EQ(rs.vuder_attacked, 0);
    EXPECT_EQ(rs.hide_notif, 0);
    EXPECT_EQ(rs.tutorial_seconds, 0);
    EXPECT_EQ(m->musPitch, 1);
    EXPECT_EQ(m->musSlowdown, 0);
    EXPECT_EQ(t->started, 0);
    EXPECT_EQ(t->stop, 0);
    EXPECT_TRUE(p->in_state(PlayerState::normal));
    EXPECT_EQ(p->alarm[player_alarm::kRestart], -1);
    EXPECT_FALSE(h.world().exists(kFollowerParent));
    EXPECT_TRUE(rs.following_list.empty());
    EXPECT_FALSE(sound_playing("sfx_frankfootsteps"));
    EXPECT_FALSE(sound_playing(track));
    EXPECT_TRUE(h.world().room_retired()) << "the chase sits out the rest of the step";

    h.step();
    EXPECT_EQ(h.world().room(), "butcher_1");
    EXPECT_FALSE(h.world().exists(kFrankwurst));
    EXPECT_EQ(rs.p1_hp, 8);
}

TEST_F(ChaserTest, TheCrateAlertSoundsOncePerRun) {
    room("butcher_9");
    room("butcher_10");
    h.add_object("butcher_9", "hidecrate", 200, 96);
    h.add_object("butcher_9", "hidecrate", 400, 96);
    h.add_object("butcher_10", "hidecrate", 200, 96);
    h.start("butcher_9");
    p = the_player();
    h.step();
    // Both crates are within 400 pixels of the player, at about 120 and 320. Only hide_notif, set
    // by the first, keeps the second from alerting too.
    auto crates = h.world().all_of(kHideCrate);
    ASSERT_EQ(crates.size(), 2u);
    auto* near = dynamic_cast<HideCrate*>(crates[0]);
    EXPECT_EQ(near->hide, 1);
    EXPECT_EQ(dynamic_cast<HideCrate*>(crates[1])->hide, 0);
    EXPECT_EQ(run().hide_notif, 1);
    EXPECT_TRUE(has(sounds(), "sfx_hidingalarm"));
    // With the step above this makes five, so 1.25 comes to 0.25 a step.
    h.step(4);
    EXPECT_EQ(near->uparrow_ind, 1.25);

    h.hold({kRight});
    ASSERT_TRUE(step_until([&] { return near->hide == 0; }, 60)) << "gone once the player is in it";
    EXPECT_TRUE(h.world().place_meeting(*near, near->x, near->y, *p));
    h.release_all();

    enter("butcher_10");
    h.step(5);
    EXPECT_FALSE(has(sounds(), "sfx_hidingalarm"));
    EXPECT_EQ(first<HideCrate>(kHideCrate)->hide, 0);

    // The reset puts hide_notif back to 0, which lets the same room alert once more.
    reset();
    enter("butcher_9");
    h.step();
    EXPECT_TRUE(has(sounds(), "sfx_hidingalarm")) << "a new run alerts again";
}

TEST_F(ChaserTest, HisSwingSmashesTheCrateAndHurtsThePlayerInIt) {
    room("butcher_9");
    h.add_object("butcher_9", "hidecrate", 16, 96);
    butcher("butcher_9", 400, 2);
    begin("butcher_9", false);
    h.step();
    EXPECT_EQ(f->depth, -5);
    auto* crate = first<HideCrate>(kHideCrate);
    // Taken now because the crate no longer exists when the remains are compared with it.
    const Sprite* crate_look = crate->sprite_index;
    ASSERT_TRUE(step_until([&] { return count(kHideCrate) == 0; }, 200));
    EXPECT_TRUE(in(ChaserState::attack));
    // Index 2 is the third picture, the one on which the fork's hitbox appears, so the crate
    // breaks from the swing and not from his running into it.
    EXPECT_GT(f->image_index.floor_int(), 1);
    auto* remains = first<BaddieDead>(kBaddieDead);
    ASSERT_NE(remains, nullptr);
    EXPECT_EQ(remains->sprite_index, crate_look);
    EXPECT_EQ(remains->hsp, 0);
    EXPECT_TRUE(remains->image_angle >= -360 && remains->image_angle < 0);
    EXPECT_TRUE(step_until([&] { return in(PlayerState::hurt); }, 20));
    EXPECT_EQ(run().p1_hp, 7);
}

TEST_F(ChaserTest, HeDrawsInFrontOfACrateHeComesNear) {
    room("butcher_9");
    h.add_object("butcher_9", "hidecrate", 600, 96);
    butcher("butcher_9", 300, 0);
    begin("butcher_9", false);
    h.step();
    EXPECT_EQ(f->depth, -5);
    // Dormant, he does not come over by himself, so he is moved: from 300 pixels away to 40. The
    // lower depth, -8 instead of -5, is drawn in front.
    f->x = 560;
    h.step();
    EXPECT_EQ(f->depth, -8);
}

TEST_F(ChaserTest, TheEyeTurnsTowardThePlayer) {
    room("butcher_5");
    begin("butcher_5");
    struct Case {
        double dx, dy, angle;
    };
    // The offsets place the eye around the player and y grows downward: an eye to the left looks
    // right at 0 degrees, one below looks up at 90, one to the right looks left at 180 and one
    // above looks down at 270.
    const std::vector<Case> cases = {{-100, 0, 0}, {0, 100, 90}, {100, 0, 180}, {0, -100, 270}};
    std::vector<Entity*> eyes;
    for (const Case& c : cases) eyes.push_back(spawn(kFrankEye, p->x + c.dx, p->y + c.dy));
    h.step();
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_NEAR(eyes[i]->image_angle.v, cases[i].angle, 1.5) << i;
    }
}

}  // namespace
}  // namespace vt::test
