// The run reset, room families and lists, the room entry code and start-up.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "audio/music.h"
#include "audio/sound.h"
#include "display/tutorialtimer.h"
#include "engine/room.h"
#include "engine/world.h"
#include "harness.h"
#include "level/followerparent.h"
#include "online/trophies.h"
#include "player/doormarkers.h"
#include "player/player.h"
#include "world/flow.h"
#include "world/rooms.h"
#include "world/runstate.h"

namespace vt {
namespace {

// Drives the game through a headless harness and checks what happens as rooms come and go. Tests
// register tiny ASCII rooms under names that the room code reacts to, start in one of them, then
// request another and step so the change is taken. Results are read from the world and from state
// reached through free functions: the run values, the player, the music, the tutorial timer and
// the list of trophy pushes. The last test loads real map files instead, to check start-up and the
// template's floor.
const std::vector<std::string> kSmallRoom = {
    "..........",
    "..A.......",
    "##########",
};

// A game whose rooms are tiny stand-ins named like the real ones.
class FlowTest : public ::testing::Test {
protected:
    void add_rooms(std::initializer_list<const char*> names) {
        // The rooms share one layout and differ only in name, so any difference in behaviour
        // between them comes from the name.
        for (const char* n : names) h.add_ascii_room(n, kSmallRoom);
    }
    // Enters a room the way a door does: requested, then taken after a step.
    void enter(const std::string& room) {
        h.world().goto_room(room);
        h.step();
        // An ASSERT in a helper returns from the helper only. After a failed entry the calling
        // test carries on, so later failures may just follow from this one.
        ASSERT_EQ(h.world().room(), room);
    }
    // GoogleTest builds a new fixture for each test, so every test begins with its own harness and
    // has to add its rooms before starting.
    test::Harness h;
};

// Every value is first set to something other than its reset value, and no step runs between the
// reset and the checks, so they see what reset itself wrote. The reference and pointers taken
// beforehand are read again afterwards, which requires reset to change these objects in place and
// not replace them.
TEST_F(FlowTest, ResetRestoresEveryRunValueInPlace) {
    add_rooms({"butcher_3"});
    h.start("butcher_3");
    h.step();
    World& w = h.world();
    RunState& rs = run();

    rs.saveroom = {5, 6};
    rs.enemyroom = {7};
    rs.collect = 1250;
    rs.p1_hp = 3;
    rs.vuder_attacked = rs.vuder_spotted = rs.hide_notif = 1;
    rs.tutorial_minutes = 2;
    rs.tutorial_seconds = 14;
    rs.tutorial_milliseconds = 33;
    Music* m = the_music();
    m->musPitch = 0.5;
    m->musSlowdown = 1;
    Player* p = the_player();
    p->enter(PlayerState::dash);
    p->targetDoor = "C";
    p->inv_frames = 1;
    p->alarm[0] = 40;
    TutorialTimer* t = the_tutorialtimer();
    t->stop = t->off = t->started = 1;
    t->alarm[0] = 30;
    play_sound("mus_butcher", 10, true);
    // Without this check the later one for silence would also pass if the sound had never started.
    ASSERT_TRUE(sound_playing("mus_butcher"));

    reset();

    EXPECT_TRUE(rs.saveroom.empty());
    EXPECT_TRUE(rs.enemyroom.empty());
    EXPECT_EQ(rs.collect, 0);
    EXPECT_EQ(rs.p1_hp, 8);
    EXPECT_EQ(rs.vuder_attacked, 0);
    EXPECT_EQ(rs.vuder_spotted, 0);
    EXPECT_EQ(rs.hide_notif, 0);
    EXPECT_EQ(rs.tutorial_minutes, 0);
    EXPECT_EQ(rs.tutorial_seconds, 0);
    EXPECT_EQ(rs.tutorial_milliseconds, 0);
    EXPECT_EQ(m->musPitch, 1);
    EXPECT_EQ(m->musSlowdown, 0);  // released, not back to normal: the director finishes it
    EXPECT_TRUE(p->in_state(PlayerState::normal)) << p->state.v;
    EXPECT_EQ(p->targetDoor, "A");
    EXPECT_EQ(p->inv_frames, 0);
    // An idle alarm reads -1, not 0. Left at 40, it would still go off in the restarted run.
    EXPECT_EQ(p->alarm[0], -1);
    EXPECT_EQ(t->stop, 0);
    EXPECT_EQ(t->off, 0);
    EXPECT_EQ(t->started, 0);
    EXPECT_EQ(t->alarm[0], -1);
    EXPECT_FALSE(sound_playing("mus_butcher"));
    // Each caller picks its own room.
    EXPECT_FALSE(w.room_change_pending());
    EXPECT_EQ(w.room(), "butcher_3");
}

// The reset happens while the player still overlaps the spikes. If the old room went on acting on
// the player after it, the damage would show as fewer than 8 hit points or a state other than
// normal. The destination has no spikes, so it can't cause either.
TEST_F(FlowTest, ADeathRestartBeginsUnhurtThoughTheBodyLayOnSpikes) {
    h.add_ascii_room("butcher_3", {
        "..........",
        "..A.......",
        "..^.......",
        "##########",
    });
    add_rooms({"butcher_1"});
    h.start("butcher_3");
    // The body lies on the spikes, its restart two steps away.
    Player* p = the_player();
    // Standing height: the floor is row 3 of 32-pixel tiles, so its top is at 96, and the player's
    // origin rests 50 above it, at 46.
    p->y = 46;
    p->enter(PlayerState::dead, sprite_named("spr_player_deathground"));
    p->movespeed = 0;
    p->inv_frames = 1;
    p->alarm[1] = 2;
    run().p1_hp = 0;
    // The alarm runs out in the second step, and the room change it leads to is taken within that
    // same step.
    h.step(2);

    ASSERT_EQ(h.world().room(), "butcher_1");
    EXPECT_EQ(run().p1_hp, 8);
    EXPECT_TRUE(p->in_state(PlayerState::normal)) << p->state.v;
    EXPECT_EQ(p->inv_frames, 0);
}

// The order matters: the change is requested first, and reset retires the current room because a
// change is pending. The step that takes the change ends the retirement.
TEST_F(FlowTest, ARoomLeftAfterAResetSitsOutTheRestOfTheStep) {
    add_rooms({"butcher_3", "butcher_1"});
    h.start("butcher_3");
    h.step();
    World& w = h.world();
    w.goto_room("butcher_1");
    reset();
    EXPECT_TRUE(w.room_retired());
    h.step();
    EXPECT_EQ(w.room(), "butcher_1");
    EXPECT_FALSE(w.room_retired()) << "the new room runs";

    // Without a room to go to the run is reset where it stands.
    reset();
    EXPECT_FALSE(w.room_retired());
}

TEST_F(FlowTest, ResetRemovesFollowersAndCopesWithNone) {
    add_rooms({"butcher_3"});
    h.start("butcher_3");
    reset();  // no follower anywhere: nothing to do, nothing fails
    // Spawning needs a registered kind, so the second half runs only when the registry knows the
    // follower by name.
    if (!KindRegistry::get().find(kFollowerParent.name())) GTEST_SKIP() << "no follower kind yet";
    h.world().spawn(kFollowerParent, 10, 10);
    ASSERT_TRUE(h.world().exists(kFollowerParent));
    reset();
    EXPECT_FALSE(h.world().exists(kFollowerParent));
}

// Case is kept and the letters on both sides of a removed character join up. Numbered rooms
// therefore share one family, and a name without letters gives an empty string.
TEST(RoomLetters, DropEveryNonLetter) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"PP_3", "PP"},
        {"butcher_10", "butcher"},
        {"tutorialskip_1", "tutorialskip"},
        {"afterdemo_playground", "afterdemoplayground"},
        {"Init", "Init"},
        {"_12_", ""},
    };
    for (const auto& [room, letters] : cases) EXPECT_EQ(room_letters(room), letters) << room;
}

TEST_F(FlowTest, NoGuiRoomsAreExactlyTheFrontEndAndThePlayground) {
    const std::vector<std::pair<const char*, bool>> cases = {
        {"Titlescreen", true},       {"Disclaimer", true},      {"afterdemo_playground", true},
        {"halloween_demoend", false}, {"tutorialskip_1", false}, {"PP_1", false},
        {"butcher_1", false},         {"level_template", false},
    };
    for (const auto& [room, _] : cases) h.add_ascii_room(room, kSmallRoom);
    add_rooms({"Init"});
    h.start("Init");  // Init moves on by itself, so look before the first step
    EXPECT_TRUE(noguiroom());
    // The walk goes from rooms that answer true to rooms that answer false, so an answer left over
    // from the previous room would fail.
    for (const auto& [room, expected] : cases) {
        enter(room);
        EXPECT_EQ(noguiroom(), expected) << room;
    }
}

TEST(WaveTest, SwingsBetweenItsBoundsWithTheGivenPeriod) {
    // The flying enemy's bob: +-6 over two seconds.
    EXPECT_NEAR(Wave(-6, 6, 2, 2, Real(0)).v, 0, 1e-9);
    // Time is in milliseconds and the period in seconds: 500 of 2000 is a quarter turn, the upper
    // bound, and 1500 is three quarters, the lower. The offset counts periods, so 2 shifts
    // nothing.
    EXPECT_NEAR(Wave(-6, 6, 2, 2, Real(500)).v, 6, 1e-9);
    EXPECT_NEAR(Wave(-6, 6, 2, 2, Real(1500)).v, -6, 1e-9);
    EXPECT_NEAR(Wave(-6, 6, 2, 2, Real(2500)).v, 6, 1e-9);
    // Bounds that do not straddle 0, and an offset of a quarter period.
    EXPECT_NEAR(Wave(10, 20, 4, 0.25, Real(0)).v, 20, 1e-9);
}

TEST_F(FlowTest, WaveWithoutATimeFollowsTheClock) {
    add_rooms({"butcher_3"});
    h.start("butcher_3");
    // 750 ms is 0.375 of the period, where the wave is near 4.24. At time 0 it would be 0, and a
    // clock that was ignored could go unnoticed.
    h.step(45);  // 750 ms on the headless clock
    Real now = h.world().current_time();
    ASSERT_GT(now, 0);
    EXPECT_NEAR(Wave(-6, 6, 2, 2).v, Wave(-6, 6, 2, 2, now).v, 1e-9);
}

// The order of the walk is part of the test. PP_2 appears twice with different captions because it
// sets none itself: it shows the pizza caption after PP_1 and the thanks after the demo's end.
TEST_F(FlowTest, CaptionsHoldUntilARoomSetsItsOwn) {
    const std::vector<std::pair<const char*, const char*>> walk = {
        {"Titlescreen", "Vantorra | Main Menu"},
        {"PP_1", "Vantorra | Rorarir's Pizza"},
        {"PP_2", "Vantorra | Rorarir's Pizza"},
        {"PP_5", "Vantorra | Rorarir's Pizza"},
        {"butcher_1", "Vantorra | Vuder's Butcher Shop"},
        {"butcher_2", "Vantorra | Vuder's Butcher Shop"},
        {"butcher_12", "Vantorra | Vuder's Butcher Shop"},
        {"halloween_demoend", "Vantorra | Thanks for playing!"},
        {"afterdemo_playground", "Vantorra | Thanks for playing!"},
        {"PP_2", "Vantorra | Thanks for playing!"},
        {"level_template", "Vantorra | Rorarir's Pizza"},
        {"butcher_7", "Vantorra | Rorarir's Pizza"},
        {"tutorialskip_1", "Vantorra | Rorarir's Pizza"},
    };
    // PP_2 is listed twice but must be added only once.
    for (const auto& [room, _] : walk)
        if (!h.world().has_room(room)) h.add_ascii_room(room, kSmallRoom);
    h.start("Titlescreen");
    EXPECT_EQ(h.world().caption(), "Vantorra | Main Menu");
    for (const auto& [room, caption] : walk) {
        enter(room);
        EXPECT_EQ(h.world().caption(), caption) << room;
    }
}

TEST_F(FlowTest, RoomsPushTheirTrophiesInOrderOnEveryEntry) {
    add_rooms({"PP_5", "butcher_1", "butcher_2", "halloween_demoend", "tutorialskip_1"});
    using Pushes = std::vector<std::pair<int, std::string>>;
    h.start("PP_5");
    // Drops whatever starting the game pushed, so the next comparison sees one entry alone.
    clear_trophy_pushes();
    enter("butcher_1");
    EXPECT_EQ(trophy_pushes(), (Pushes{{1, "tutorial2"}, {2, "tutorial3"}}));
    clear_trophy_pushes();
    // The list is not cleared between these two entries, so the exact match below also shows that
    // butcher_2 pushes nothing.
    enter("butcher_2");
    enter("butcher_1");  // coming back pushes both again
    EXPECT_EQ(trophy_pushes(), (Pushes{{1, "tutorial2"}, {2, "tutorial3"}}));
    clear_trophy_pushes();
    enter("halloween_demoend");
    // Compared as a sequence: 6 comes before 3 and 4, so sorting the pushes by number would fail.
    EXPECT_EQ(trophy_pushes(), (Pushes{{6, "halloween"}, {3, "vuder1"}, {4, "vuder2"}}));
    clear_trophy_pushes();
    enter("tutorialskip_1");
    EXPECT_EQ(trophy_pushes(), (Pushes{{5, "secret"}}));
    clear_trophy_pushes();
    enter("PP_5");
    EXPECT_TRUE(trophy_pushes().empty());
}

TEST_F(FlowTest, StartUpCreatesEachControllerOnceCameraFirstThenMovesOnToTheDisclaimer) {
    add_rooms({"Init", "Disclaimer"});
    h.start("Init");
    World& w = h.world();
    EXPECT_EQ(w.room(), "Init");

    const std::vector<std::string> order = {"camera", "player1", "music", "pause",
                                            "tutorialtimer", "trophies", "touch_overlay"};
    std::vector<std::string> created;
    w.for_each_entity([&](Entity& e) {
        // Only persistent entities count as controllers here; anything belonging to the room
        // itself is passed over.
        if (e.persistent) created.push_back(e.kind_name());
    });
    EXPECT_EQ(created, order);

    // The ids are noted before the room change because a count of one would also hold if a
    // controller had been destroyed and made again.
    std::vector<Id> ids;
    for (const auto& k : order) ids.push_back(w.find(KindRef::named(k))->id);

    h.step();
    EXPECT_EQ(w.room(), "Disclaimer");
    // The same controllers came along; asking again creates no second set.
    create_controllers();
    for (size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(w.count(KindRef::named(order[i])), 1) << order[i];
        EXPECT_EQ(w.find(KindRef::named(order[i]))->id, ids[i]) << order[i];
    }
}

// The count is checked with no step after the spawn, so the extra timer has to be gone by the time
// spawn returns, and without having zeroed the shared seconds on its way.
TEST_F(FlowTest, ASecondSpeedrunTimerLeavesTheRunningClockAlone) {
    add_rooms({"PP_1"});
    h.start("PP_1");
    run().tutorial_seconds = 42;
    h.world().spawn(kTutorialTimer, 0, 0);
    EXPECT_EQ(h.world().count(kTutorialTimer), 1);
    EXPECT_EQ(run().tutorial_seconds, 42);
}

TEST(ShippedRooms, StartUpPassesToTheDisclaimerAndTheTemplateStandsThePlayerOnItsFloor) {
    test::Harness h;
    for (const char* name : {"Init", "Disclaimer", "Titlescreen", "level_template"})
        h.add_room(load_tiled_map(std::string(VT_SOURCE_DATA_DIR) + "/rooms/" + name + ".tmj"));
    h.start("Init");
    h.step();
    EXPECT_EQ(h.world().room(), "Disclaimer");

    h.world().goto_room("level_template");
    h.step();
    ASSERT_EQ(h.world().room(), "level_template");
    const Entity* marker = h.world().find(kDoorA);
    ASSERT_NE(marker, nullptr);
    Player* p = the_player();
    // The arrival point lies 16 right of the marker and 62 above it.
    const Real x0 = marker->x + 16, y0 = marker->y - 62;
    // One step has run since the arrival at the marker: the fall has begun.
    EXPECT_EQ(p->x, x0);
    EXPECT_GE(p->y, y0);
    EXPECT_LT(p->y, y0 + 8);
    // The marker hangs above the floor: the cook falls, lands and then stays
    // put while nothing is pressed.
    h.step(60);
    EXPECT_TRUE(p->onground);
    EXPECT_EQ(p->x, x0);
    // Landing is 96 below the arrival point, which is 34 below the marker's own y.
    EXPECT_EQ(p->y, y0 + 96);
    // Another 30 steps tell a player at rest from one that merely passed through the right height.
    h.step(30);
    EXPECT_TRUE(p->onground);
    EXPECT_EQ(p->y, y0 + 96);
    EXPECT_TRUE(p->in_state(PlayerState::normal)) << p->state.v;
}

}  // namespace
}  // namespace vt
