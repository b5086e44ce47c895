// The pause menu: where and when it opens, what it freezes, its five entries
// and their room targets, the first-pause wait and the background fades.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "audio/music.h"
#include "audio/sound.h"
#include "display/camera.h"
#include "display/tutorialtimer.h"
#include "engine/world.h"
#include "frontend/options.h"
#include "frontend/pause.h"
#include "harness.h"
#include "level/fadeout.h"
#include "platform/input.h"
#include "player/player.h"
#include "world/runstate.h"

namespace vt {
namespace {

// Windows virtual-key numbers, passed to the harness as held keys. kS has no role in the menu; one
// test binds it to "down" to show that the menu does not listen to it.
constexpr int kZ = 90, kEscape = 27, kArrowUp = 38, kArrowDown = 40, kS = 83;

// Holds the rooms the tests start in and also those the menu entries lead to: restarting from
// butcher_7 needs butcher_1, and from PP_4 needs PP_1. A new case with another target needs its
// room added here.
const char* const kRooms[] = {"PP_1", "PP_4", "butcher_1", "butcher_7", "afterdemo_playground",
                              "Titlescreen", "Disclaimer", "halloween_demoend", "tutorialskip_1"};

// Tests that need one world per case build their own Harness and leave `h` unstarted. The others
// must call start_in first, as `menu` is null until then.
class PauseTest : public ::testing::Test {
protected:
    // Registers the rooms but starts none, so a test can still add objects to a room before
    // start_in.
    void SetUp() override {
        for (const char* r : kRooms) h.add_ascii_room(r, {"..........", "A.........", "##########"});
    }
    // An ASSERT in a helper only returns from the helper; the calling test runs on, so a null
    // `menu` is reported here but would still be used afterwards.
    void start_in(const std::string& room) {
        h.start(room);
        h.step(3);
        menu = the_pause();
        ASSERT_NE(menu, nullptr);
    }
    void tap(int code) { h.tap(code); }
    // Pauses and waits out the first pause's wait.
    void pause_ready() {
        // The 50 steps come on top of those the tap takes, so the wait is over whether or not this
        // is the first pause.
        tap(kEscape);
        ASSERT_TRUE(menu->pause);
        h.step(50);
        ASSERT_EQ(menu->selectable, 1);
    }
    // Counts down from the top, so the highlight must be on entry 0. The menu keeps its last
    // choice, and the ASSERT catches a call made from elsewhere. Entries are 0 RESUME, 1 RESTART
    // LEVEL, 2 BACK TO TUTORIAL, 3 OPTIONS, 4 EXIT LEVEL.
    void choose(int entry) {
        for (int i = 0; i < entry; ++i) tap(kArrowDown);
        ASSERT_EQ(menu->select, entry);
        tap(kZ);
    }
    // Texts recorded earlier are taken and dropped first, so the result holds one step's drawing
    // in drawing order. The call moves the world on by a step.
    std::vector<std::string> texts_of_next_step() {
        h.world().draw().take_texts();
        h.step();
        std::vector<std::string> out;
        for (auto& t : h.world().draw().take_texts()) out.push_back(t.text);
        return out;
    }

    test::Harness h;
    // Borrowed from the world. Tests go on using it after a room change, so they rely on the menu
    // object outliving its room.
    Pause* menu = nullptr;
};

TEST_F(PauseTest, OpensOnlyWhereAndWhenItMay) {
    struct Case {
        const char* room;
        bool opens;
    };
    const Case cases[] = {
        {"PP_1", true},           {"butcher_7", true},      {"afterdemo_playground", true},
        {"Titlescreen", false},   {"Disclaimer", false},    {"halloween_demoend", false},
        {"tutorialskip_1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.room);
        test::Harness hh;
        for (const char* r : kRooms) hh.add_ascii_room(r, {"..........", "A.........", "##########"});
        hh.start(c.room);
        hh.step(3);
        // A held key and a single step, not a tap, so the checks see the world right after the
        // press.
        hh.hold({kEscape});
        hh.step();
        EXPECT_EQ(static_cast<bool>(the_pause()->pause), c.opens);
        // find passes over sleeping entities, so the player is missing exactly when the menu
        // opened.
        EXPECT_EQ(hh.world().find(kPlayer) == nullptr, c.opens);  // frozen with it
    }
}

// Each obstacle is lifted before the next is set up, so every refused press has one cause, and the
// last press shows that nothing else was in the way.
TEST_F(PauseTest, FadesDoorWalkInsAndTheCooldownKeepItShut) {
    start_in("PP_1");
    Entity* cover = h.world().spawn(kFadeOut, 0, 0);
    tap(kEscape);
    EXPECT_FALSE(menu->pause);
    h.world().remove(cover);

    // Walking into a door.
    Player* p = the_player();
    // State and sprite are set as a pair and put back as a pair, so the cooldown check below
    // starts from an ordinary standing player.
    p->state = 18;
    p->set_sprite("spr_player_doorin");
    tap(kEscape);
    EXPECT_FALSE(menu->pause);
    p->state = 0;
    p->set_sprite("spr_player_idle");

    menu->pausecooldown = 3;  // counted down before the test: 2, 1, 0
    tap(kEscape);
    EXPECT_FALSE(menu->pause);
    // The tap used up the counts above zero; this press falls on the step where the count reaches
    // 0 and is the first one accepted.
    h.hold({kEscape});
    h.step();
    EXPECT_TRUE(menu->pause);
}

TEST_F(PauseTest, PausingFreezesEverythingButTheMenuAndTheMusic) {
    start_in("PP_1");
    tap(kEscape);
    ASSERT_TRUE(menu->pause);
    EXPECT_EQ(h.world().find(kPlayer), nullptr);
    EXPECT_EQ(h.world().find(kCamera), nullptr);
    EXPECT_EQ(h.world().find(kTutorialTimer), nullptr);
    EXPECT_NE(h.world().find(kMusic), nullptr);
    EXPECT_NE(h.world().find(kPause), nullptr);

    // Escape does not close the menu; only "RESUME" does.
    h.step(60);
    // Sent after 60 steps, past the first pause's wait, so the menu staying open cannot be put
    // down to input still being held off.
    tap(kEscape);
    EXPECT_TRUE(menu->pause);
    // The heading on its plate, the five entries in order, then the hint.
    std::vector<std::string> texts = texts_of_next_step();
    // One heading, five entries and one hint make seven; the entries are what is left without the
    // first and last text.
    ASSERT_GE(texts.size(), 7u);
    EXPECT_EQ(texts.front(), "PAUSED");
    EXPECT_NE(texts.back().find("select"), std::string::npos) << texts.back();
    const std::vector<std::string> entries(texts.begin() + 1, texts.end() - 1);
    const std::vector<std::string> want = {"RESUME", "RESTART LEVEL", "BACK TO TUTORIAL",
                                           "OPTIONS", "EXIT LEVEL"};
    EXPECT_EQ(entries, want);
    // By now the entries have finished sliding in, to within a pixel.
    EXPECT_NEAR(menu->opt1y.v, 150, 1);
    EXPECT_NEAR(menu->opt5y.v, 350, 1);
}

TEST_F(PauseTest, FirstPauseWaits50StepsForInputLaterPausesDoNot) {
    // Both sides of the limit: a key on step 49 is ignored and the menu stays up, one on step 50
    // resumes.
    for (int wait : {49, 50}) {
        SCOPED_TRACE(wait);
        test::Harness hh;
        hh.add_ascii_room("PP_1", {"..........", "A.........", "##########"});
        hh.start("PP_1");
        hh.step(3);
        hh.hold({kEscape});
        hh.step();  // paused in this step
        hh.release_all();
        // With the key step below this makes `wait` steps: for 50, 49 idle ones and the press on
        // the 50th.
        hh.step(wait - 1);
        hh.hold({kZ});
        hh.step();  // `wait` steps after pausing
        EXPECT_EQ(static_cast<bool>(the_pause()->pause), wait < 50);
    }

    start_in("PP_1");
    pause_ready();
    tap(kZ);  // resume
    ASSERT_FALSE(menu->pause);
    tap(kEscape);
    ASSERT_TRUE(menu->pause);
    tap(kZ);  // accepted at once the second time
    EXPECT_FALSE(menu->pause);
}

// The pad's Start opens the menu on its press: still held through "RESUME"
// it does not pause again, while a new press pauses at once, as "RESUME"
// sets no cooldown.
TEST_F(PauseTest, ResumeSetsNoCooldownAHeldPadStartActsOnlyOnItsPress) {
    start_in("PP_1");
    h.pad_button(platform::pad::kStart, true);
    h.step();
    ASSERT_TRUE(menu->pause);
    // Waits out the first pause with Start still down, so the button is held from opening, through
    // "RESUME", to the check after it.
    h.step(50);
    h.hold({kZ});
    h.step();
    EXPECT_FALSE(menu->pause);
    EXPECT_EQ(the_music()->muscontinue, 1);
    EXPECT_NE(h.world().find(kPlayer), nullptr);
    h.release_all();
    h.step(3);
    EXPECT_FALSE(menu->pause);
    // One step with the button up is what makes the next one a new press.
    h.pad_button(platform::pad::kStart, false);
    h.step();
    h.pad_button(platform::pad::kStart, true);
    h.step();
    EXPECT_TRUE(menu->pause);
}

TEST_F(PauseTest, EntriesGoToTheirRoomsAndResetTheRun) {
    struct Case {
        const char* room;
        int entry;
        const char* target;
    };
    const Case cases[] = {
        {"butcher_7", 1, "butcher_1"},
        {"PP_4", 1, "PP_1"},
        {"afterdemo_playground", 1, "Titlescreen"},
        {"butcher_7", 2, "PP_1"},
        {"PP_4", 4, "Titlescreen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.room) + " entry " + std::to_string(c.entry));
        test::Harness hh;
        for (const char* r : kRooms) hh.add_ascii_room(r, {"..........", "A.........", "##########"});
        hh.start(c.room);
        hh.step(3);
        // Values a fresh run does not have, so each check below can only pass if the choice really
        // reset them.
        run().collect = 750;
        run().p1_hp = 3;
        run().tutorial_seconds = 12;
        // Both pointers are fetched while the world is awake and read after the room change, so
        // player and music must survive it.
        Player* p = the_player();
        p->targetDoor = "C";
        Music* m = the_music();
        m->musPitch = 0.5;
        hh.hold({kEscape});
        hh.step();
        hh.release_all();
        hh.step(50);
        for (int i = 0; i < c.entry; ++i) {
            hh.tap(kArrowDown);
        }
        hh.hold({kZ});
        // A single step, so the cooldown is read at its full 25 before any countdown, and the room
        // must have changed within that same step.
        hh.step();
        Pause* pm = the_pause();
        EXPECT_FALSE(pm->pause);
        EXPECT_EQ(pm->pausecooldown, 25);
        EXPECT_EQ(run().collect, 0);
        EXPECT_EQ(run().p1_hp, 8);
        EXPECT_EQ(run().tutorial_seconds, 0);
        // The controllers were awake again when the run was reset.
        EXPECT_EQ(p->targetDoor, "A");
        EXPECT_EQ(m->musPitch, 1);
        EXPECT_EQ(hh.world().room(), c.target);
        EXPECT_EQ(pm->select, c.entry);  // kept for the next pause
    }
}

TEST_F(PauseTest, RestartLeavesTheNewRunItsCrateAlert) {
    // Has to come before start_in, which builds the room. Only butcher_7 gets a crate, so an alert
    // found in butcher_1 would be left over from the old run.
    h.add_object("butcher_7", "hidecrate", 96, 0);
    start_in("butcher_7");
    ASSERT_EQ(run().hide_notif, 1) << "the crate beside the player gave this run's alert";
    pause_ready();
    choose(1);
    ASSERT_EQ(h.world().room(), "butcher_1");
    EXPECT_EQ(run().hide_notif, 0);
    EXPECT_FALSE(sound_playing("sfx_hidingalarm"));
}

TEST_F(PauseTest, ExitLevelWhileTheBodyAwaitsItsRestartStaysOnTheTitle) {
    start_in("butcher_7");
    Player* p = the_player();
    run().p1_hp = 0;
    p->enter(PlayerState::dead, sprite_named("spr_player_deathground"));
    // A dead player with a restart due in 60 steps. The 200 steps on the title outlast that alarm,
    // so a restart that survived the exit would show as a change of room.
    p->alarm[1] = 60;
    pause_ready();
    choose(4);
    ASSERT_EQ(h.world().room(), "Titlescreen");
    h.step(200);
    EXPECT_EQ(h.world().room(), "Titlescreen");
}

TEST_F(PauseTest, AChoiceKeepsTheMenuShutFor25Steps) {
    for (int after : {24, 25}) {
        SCOPED_TRACE(after);
        test::Harness hh;
        for (const char* r : kRooms) hh.add_ascii_room(r, {"..........", "A.........", "##########"});
        hh.start("PP_4");
        hh.step(3);
        hh.hold({kEscape});
        hh.step();
        hh.release_all();
        hh.step(50);
        hh.tap(kArrowDown);
        hh.hold({kZ});
        hh.step();  // restart chosen
        hh.release_all();
        ASSERT_EQ(hh.world().room(), "PP_1");
        // The press lands on step `after`: on the 24th the cooldown of 25 still has 1 left, on the
        // 25th it has run out.
        hh.step(after - 1);
        hh.hold({kEscape});
        hh.step();  // `after` steps after the choice
        Pause* pm = the_pause();
        EXPECT_EQ(static_cast<bool>(pm->pause), after >= 25);
        if (pm->pause) {  // opens on the entry chosen last time
            EXPECT_EQ(pm->select, 1);
        }
    }
}

// The keyboard moves the highlight by its arrow keys, whatever the bindings;
// the pad by its bound d-pad buttons and by the stick, once per push.
TEST_F(PauseTest, TheArrowKeysAndThePadMoveTheHighlightNotReboundKeys) {
    start_in("PP_1");
    run().key_down = kS;
    pause_ready();
    tap(kS);
    EXPECT_EQ(menu->select, 0);
    h.pad_button(platform::pad::kPadDown, true);
    h.step();
    h.pad_button(platform::pad::kPadDown, false);
    EXPECT_EQ(menu->select, 1);
    // Held for three steps yet moves only from 1 to 2. The stick must return to the centre before
    // another push counts.
    h.pad_axis(platform::pad::kAxisLV, 1);
    h.step(3);
    h.pad_axis(platform::pad::kAxisLV, 0);
    h.step();
    EXPECT_EQ(menu->select, 2);
    h.pad_axis(platform::pad::kAxisLV, -1);
    h.step();
    h.pad_axis(platform::pad::kAxisLV, 0);
    h.step();
    h.pad_button(platform::pad::kPadUp, true);
    h.step();
    h.pad_button(platform::pad::kPadUp, false);
    EXPECT_EQ(menu->select, 0);
    tap(kArrowDown);
    EXPECT_EQ(menu->select, 1);
    // Two presses from entry 1 end on 0, and six downs from 0 end on 4: the highlight stops at
    // both ends and does not wrap.
    tap(kArrowUp);
    tap(kArrowUp);
    EXPECT_EQ(menu->select, 0);
    for (int i = 0; i < 6; ++i) tap(kArrowDown);
    EXPECT_EQ(menu->select, 4);
}

TEST_F(PauseTest, BackgroundShowsIn5StepsAndFadesIn10) {
    start_in("PP_1");
    h.hold({kEscape});
    h.step();
    h.release_all();
    ASSERT_TRUE(menu->pause);
    for (int s = 1; s <= 5; ++s) {
        h.step();
        if (s < 5) {
            EXPECT_LT(menu->bgalpha, 1) << s;
        }
    }
    EXPECT_EQ(menu->bgalpha, 1);
    const Real bgx = menu->bgx;
    // Drifts one unit a step. These steps also use up the first pause's wait, without which the Z
    // below would be ignored.
    h.step(50);
    EXPECT_EQ(menu->bgx, bgx - 50);  // the pattern drifts up and to the left
    EXPECT_EQ(menu->bgy, menu->bgx);
    h.hold({kZ});
    h.step();
    h.release_all();
    ASSERT_FALSE(menu->pause);
    for (int s = 1; s <= 10; ++s) {
        h.step();
        if (s < 10) {
            EXPECT_GT(menu->bgalpha, 0) << s;
        }
    }
    EXPECT_EQ(menu->bgalpha, 0);
}

TEST_F(PauseTest, StillRoomsNeitherSlideNorFadeTheMenu) {
    start_in("halloween_demoend");
    // Puts the menu half-way by hand, as it cannot be opened in this room.
    menu->bgalpha = 1;
    menu->opt1y = 150;
    h.step(5);
    EXPECT_EQ(menu->bgalpha, 1);
    EXPECT_EQ(menu->opt1y, 150);

    h.world().goto_room("Titlescreen");
    h.step(5);
    // Leaving takes 0.1 a step, so five steps bring 1 down to 0.5, while the first entry slides
    // back down from 150.
    EXPECT_EQ(menu->bgalpha, 0.5);
    EXPECT_GT(menu->opt1y, 150);
}

TEST_F(PauseTest, OptionsEntryOpensTheOptionsAndHidesTheMenu) {
    start_in("butcher_7");
    pause_ready();
    choose(3);
    ASSERT_TRUE(h.world().exists(kOptions));
    EXPECT_TRUE(menu->pause);
    // Lower than the 25 seen when a room entry is read in the step of its choice, as a whole tap
    // has passed here.
    EXPECT_EQ(menu->pausecooldown, 24);
    const std::vector<std::string> texts = texts_of_next_step();
    // ("OPTIONS" is the options screen's own heading too.)
    for (const char* entry : {"RESUME", "RESTART LEVEL", "EXIT LEVEL"})
        EXPECT_EQ(std::count(texts.begin(), texts.end(), entry), 0) << entry;
    // The menu ignores its keys meanwhile.
    tap(kArrowDown);
    EXPECT_EQ(menu->select, 3);

    tap(kEscape);
    EXPECT_FALSE(h.world().exists(kOptions));
    EXPECT_TRUE(menu->pause);
    tap(kArrowUp);
    EXPECT_EQ(menu->select, 2);
}

TEST_F(PauseTest, ClosingTheOptionsLeavesThePausedWorldFrozen) {
    start_in("butcher_7");
    Player* p = the_player();
    ASSERT_NE(p, nullptr);
    run().speedruntimer = 1;
    h.step(30);
    pause_ready();
    const double x = p->x.v, y = p->y.v;
    // Counts a second as 60 of the smaller unit, so 12 seconds and 30 make 750, and a carry
    // between the two fields leaves the sum unchanged.
    const double clock = run().tutorial_milliseconds.v + 60 * run().tutorial_seconds.v;
    choose(3);
    ASSERT_TRUE(h.world().exists(kOptions));
    tap(kEscape);
    ASSERT_FALSE(h.world().exists(kOptions));

    // The menu is up again over a world that is just as it was left.
    const std::vector<std::string> texts = texts_of_next_step();
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts[1], "RESUME");  // under the heading
    EXPECT_EQ(h.world().find(kPlayer), nullptr);
    EXPECT_EQ(h.world().find(kCamera), nullptr);
    EXPECT_NE(h.world().find(kMusic), nullptr);
    // Keys that would move the player if awake, held for 120 steps; position and clock must then
    // match exactly, not nearly.
    h.hold({run().key_right, run().key_dash});
    h.step(120);
    h.release_all();
    h.step();
    EXPECT_EQ(p->x.v, x) << "the player walked behind the menu";
    EXPECT_EQ(p->y.v, y);
    EXPECT_EQ(run().tutorial_milliseconds.v + 60 * run().tutorial_seconds.v, clock);

    // The jump key is the menu's again: it opens the options, nothing else.
    tap(kZ);
    // The highlight stayed on entry 3, so the same key opens the options again.
    EXPECT_TRUE(h.world().exists(kOptions));
    EXPECT_EQ(p->y.v, y);
    tap(kEscape);
    // Three steps up from OPTIONS reach RESUME.
    for (int i = 0; i < 3; ++i) tap(kArrowUp);
    ASSERT_EQ(menu->select, 0);
    tap(kZ);  // RESUME wakes it
    EXPECT_FALSE(menu->pause);
    EXPECT_NE(h.world().find(kPlayer), nullptr);
}

}  // namespace
}  // namespace vt

namespace vt {
namespace {

// A window that loses the focus opens the menu wherever the pause key could:
// at once in play, after a room change that was under way, never on the
// title; and an open menu stays open.
TEST_F(PauseTest, LosingTheFocusOpensTheMenuWhereThePauseKeyCould) {
    struct Case {
        const char* room;
        bool fading;
        bool paused_before;
        bool opens;
    };
    const Case cases[] = {
        {"PP_1", false, false, true},
        {"butcher_7", true, false, true},
        {"PP_1", false, true, true},
        {"Titlescreen", false, false, false},
        {"Disclaimer", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.room) + (c.fading ? " fading" : "") +
                     (c.paused_before ? " paused" : ""));
        test::Harness fresh;
        for (const char* r : kRooms) fresh.add_ascii_room(r, {"..........", "A.........", "##########"});
        fresh.start(c.room);
        fresh.step(3);
        Pause* m = the_pause();
        if (c.paused_before) {
            fresh.hold({kEscape});
            fresh.step();
            fresh.release_all();
            ASSERT_TRUE(m->pause);
        }
        // The focus is lost while the fade still blocks the menu. No second loss follows, so the
        // menu must remember the first and open once the fade is gone.
        Entity* fade = c.fading ? fresh.world().spawn(kFadeOut, 0, 0, 0) : nullptr;
        fresh.lose_focus();
        fresh.step();
        if (fade) {
            EXPECT_FALSE(m->pause) << "not during a room change";
            fresh.world().remove(fade);
            fresh.step(2);
        }
        EXPECT_EQ(static_cast<bool>(m->pause), c.opens);
        // Twenty more steps catch a menu that opens late on the title or closes again by itself.
        fresh.step(20);
        EXPECT_EQ(static_cast<bool>(m->pause), c.opens) << "and it stays so";
    }
}

}  // namespace
}  // namespace vt
