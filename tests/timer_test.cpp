// The speedrun clock: counting, starting and stopping by room, the overlay
// text and its colour, the secret room's glitch and the run reset.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "recording_renderer.h"
#include "display/tutorialtimer.h"
#include "engine/world.h"
#include "harness.h"
#include "world/flow.h"
#include "world/runstate.h"

namespace vt {
namespace {

// All the rooms share this layout, so any difference in how the clock behaves between them comes
// from the room's name.
const std::vector<std::string> kRoom = {
    "..........",
    "..A.......",
    "##########",
};

// Remembers the quads of one overlay pass (their blend colour tells red from white).
using QuadRecorder = test::RecordingRenderer;

// Each test gets its own harness with all rooms in place. The timer pointer is only borrowed: the
// world owns the timer, and the tests go on using the pointer after a room change, so the timer
// has to survive one.
class TimerTest : public ::testing::Test {
protected:
    TimerTest() {
        for (const char* n : {"PP_1", "PP_2", "butcher_1", "butcher_2", "halloween_demoend",
                              "afterdemo_playground", "tutorialskip_1"})
            h.add_ascii_room(n, kRoom);
    }
    // An ASSERT in a helper leaves only the helper, not the test that called it, and it needs a
    // void return type.
    void start(const std::string& room) {
        h.start(room);
        t = the_tutorialtimer();
        ASSERT_NE(t, nullptr);
    }
    // Enters a room the way a door does; the room's first step is taken too.
    void enter(const std::string& room) {
        // The change is checked only after the step. That step counts on the clock too, so tests
        // that enter a room have to include it in their sums.
        h.world().goto_room(room);
        h.step();
        ASSERT_EQ(h.world().room(), room);
    }
    // The timer's overlay pass alone: its texts, and the colours it drew them in.
    struct Gui {
        std::vector<DrawnText> texts;
        std::vector<uint32_t> colors;
        std::vector<std::string> strings() const {
            std::vector<std::string> out;
            for (const auto& d : texts) out.push_back(d.text);
            return out;
        }
    };
    // Swaps in a recorder for one direct call of the timer's overlay drawing. Texts left over from
    // earlier steps are thrown away first, and the real renderer has to be put back before
    // returning because the recorder is a local that ends with this function.
    Gui gui() {
        QuadRecorder rec;
        Draw& d = h.world().draw();
        d.set_renderer(&rec);
        d.begin_gui();
        d.take_texts();
        t->on_draw_gui();
        Gui g;
        g.texts = d.take_texts();
        for (const auto& q : rec.quads) g.colors.push_back(q.color);
        d.set_renderer(&h.platform().renderer());
        return g;
    }
    // Steps until the next second tick (the step the seconds change).
    int to_next_tick() {
        // Returns how many steps the tick took, or -1 if none came. The limit of 61 is one more
        // than a full second, so a tick that is one step late shows up as 61 and not as a missing
        // one.
        Real s = run().tutorial_seconds;
        for (int i = 1; i <= 61; ++i) {
            h.step();
            if (run().tutorial_seconds != s) return i;
        }
        return -1;
    }

    test::Harness h;
    TutorialTimer* t = nullptr;
};

TEST_F(TimerTest, StartsInTheTutorialsFirstRoomAndTicksEverySixtySteps) {
    start("PP_1");
    EXPECT_EQ(t->started, 1);
    // Stops one step short of the first second, to show that the tick comes on step 60 and not
    // before.
    h.step(59);
    EXPECT_EQ(run().tutorial_seconds, 0);
    EXPECT_EQ(run().tutorial_milliseconds, 59);
    h.step();
    EXPECT_EQ(run().tutorial_seconds, 1);
    EXPECT_EQ(to_next_tick(), 60);
    EXPECT_EQ(to_next_tick(), 60);
    EXPECT_EQ(run().tutorial_seconds, 3);
}

TEST_F(TimerTest, FiftyNineSecondsAndATickReadOneMinute) {
    start("PP_1");
    run().speedruntimer = 1;  // after the settings load
    // Set by hand to avoid thousands of steps. The next tick has to carry: the seconds go back to
    // 0 and the minutes go up by 1.
    run().tutorial_seconds = 59;
    ASSERT_GT(to_next_tick(), 0);
    EXPECT_EQ(run().tutorial_minutes, 1);
    EXPECT_EQ(run().tutorial_seconds, 0);
    auto s = gui().strings();
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0], "1:00");
    // The step of the tick is itself already counted when the text is drawn, so the small counter
    // reads 01 and not 00.
    EXPECT_EQ(s[1], ":01");
}

TEST_F(TimerTest, OverlayTextPositionsAndLeadingZeros) {
    start("PP_1");
    run().speedruntimer = 1;  // after the settings load
    run().tutorial_minutes = 12;
    run().tutorial_seconds = 7;
    // This field counts steps within the second, up to 60, and not thousandths, which is why :60
    // is a valid text below.
    run().tutorial_milliseconds = 42;
    Gui g = gui();
    ASSERT_EQ(g.texts.size(), 2u);
    EXPECT_EQ(g.texts[0].text, "12:07");
    EXPECT_EQ(g.texts[0].x, 860);
    EXPECT_EQ(g.texts[0].y, 505);
    EXPECT_EQ(g.texts[1].text, ":42");
    EXPECT_EQ(g.texts[1].x, 935);
    EXPECT_EQ(g.texts[1].y, 520);
    // Seconds and steps are padded to two digits, minutes are not.
    EXPECT_EQ(clock_text(0, 59), "0:59");
    EXPECT_EQ(clock_text(3, 10), "3:10");
    EXPECT_EQ(clock_steps_text(9), ":09");
    EXPECT_EQ(clock_steps_text(60), ":60");
}

TEST_F(TimerTest, StepCounterNeverPassesSixty) {
    start("PP_1");
    // Keeps the highest value over five seconds, since a look at the end alone could miss a brief
    // overshoot.
    Real most = 0;
    for (int i = 0; i < 300; ++i) {
        h.step();
        most = max(most, run().tutorial_milliseconds);
    }
    EXPECT_LE(most, 60);
    // Without its tick (the alarm lost), the counter still stops at 60.
    t->alarm[0] = -1;
    // Far more than 60 steps, so the counter has to be held by its own limit and not by the reset
    // at the tick.
    h.step(200);
    EXPECT_EQ(run().tutorial_milliseconds, 60);
}

TEST_F(TimerTest, OneClockAcrossBothLevels) {
    start("PP_1");
    // Ticks fall on steps 60 and 120, so two seconds are on the clock. Entering the next room
    // takes step 151, and 151 + 29 = 180 is the third tick, so the room change neither restarts
    // nor delays it.
    h.step(150);
    enter("butcher_1");
    EXPECT_EQ(run().tutorial_seconds, 2);
    EXPECT_EQ(to_next_tick(), 29);  // the tick due at step 180
}

TEST_F(TimerTest, ButchersFirstRoomStartsAnIdleClock) {
    // PP_2 does not start the clock, so both counters stay at zero for two full seconds.
    start("PP_2");
    h.step(120);
    EXPECT_EQ(t->started, 0);
    EXPECT_EQ(run().tutorial_seconds, 0);
    EXPECT_EQ(run().tutorial_milliseconds, 0);
    enter("butcher_1");
    EXPECT_EQ(t->started, 1);
    // One less than 60 because the step spent entering the room was already the clock's first.
    EXPECT_EQ(to_next_tick(), 59);
}

TEST_F(TimerTest, EndRoomFreezesTheClockInRedAndThePlaygroundHidesIt) {
    start("PP_1");
    run().speedruntimer = 1;  // after the settings load
    h.step(100);
    EXPECT_EQ(gui().colors.front(), static_cast<uint32_t>(c_white));
    enter("halloween_demoend");
    EXPECT_EQ(t->stop, 1);
    // Read after the room was entered, so that the step of entering does not count as a change.
    const Real s = run().tutorial_seconds, ms = run().tutorial_milliseconds;
    h.step(300);
    EXPECT_EQ(run().tutorial_seconds, s);
    EXPECT_EQ(run().tutorial_milliseconds, ms);
    Gui g = gui();
    // Without this check the loop below would pass on an empty list, when nothing was drawn at
    // all.
    ASSERT_FALSE(g.colors.empty());
    for (uint32_t c : g.colors) EXPECT_EQ(c, static_cast<uint32_t>(c_red));
    enter("afterdemo_playground");
    EXPECT_TRUE(gui().texts.empty());
}

TEST_F(TimerTest, OptionOffDrawsNothingButTheClockRuns) {
    start("PP_1");
    run().speedruntimer = 0;
    h.step(120);
    // The option decides only what is drawn. The counters go on, so switching it on later shows
    // the true time.
    EXPECT_EQ(run().tutorial_seconds, 2);
    EXPECT_TRUE(gui().texts.empty());
}

TEST_F(TimerTest, SecretRoomGlitchesRowByRowThenVanishes) {
    start("PP_1");
    run().speedruntimer = 1;  // after the settings load
    enter("tutorialskip_1");
    // One row per stage of the glitch and four possible texts in each. The timer may pick any of
    // the four, so the test asks only whether the text belongs to the right row.
    const std::vector<std::vector<std::string>> left = {
        {"a542", "59fg5", "21rf4", "561l2"},
        {"6  l2", "9  f2", "40  k2", " l  12"},
        {"4 g  ", "9   2", "5  ka", "    4"},
    };
    const std::vector<std::vector<std::string>> right = {
        {"9095", "2f561", "4fgyt2", "fgl24"},
        {"24  ", "o2 01", "kk fg", " fg kf"},
        {" 0  ", "l  1", "   45", "1  : "},
    };
    auto one_of = [](const std::vector<std::string>& v, const std::string& s) {
        return std::find(v.begin(), v.end(), s) != v.end();
    };
    // Nothing drawn gives "(none)", which has to differ from a drawn text whose two halves are
    // empty and which reads just ":".
    auto text = [&] {
        auto s = gui().texts;
        return s.empty() ? std::string("(none)") : s[0].text;
    };

    h.step(23);  // the room's 24th step
    EXPECT_EQ(t->glitch, 0);
    EXPECT_EQ(gui().texts.size(), 2u);  // still the clock
    // The steps, counted from entering the room, at which each row appears, 8 apart. `at` holds
    // the step reached so far.
    const int row_steps[] = {25, 33, 41};
    int at = 24;
    for (int row = 0; row < 3; ++row) {
        // Goes to the step just before the change: 25 - 24 - 1 = 0 steps for the first row, 33 -
        // 25 - 1 = 7 for the second. The single step after it then has to bring the new row.
        h.step(row_steps[row] - at - 1);
        EXPECT_EQ(t->letterdecrease, row) << "just before row " << row;
        h.step();
        at = row_steps[row];
        EXPECT_EQ(t->glitch, 1);
        EXPECT_TRUE(one_of(left[static_cast<size_t>(row)], t->glitchletter)) << t->glitchletter;
        EXPECT_TRUE(one_of(right[static_cast<size_t>(row)], t->glitchletter2)) << t->glitchletter2;
        auto g = gui().texts;
        ASSERT_EQ(g.size(), 1u);
        EXPECT_EQ(g[0].text, t->glitchletter + ":" + t->glitchletter2);
        EXPECT_EQ(g[0].x, 868);
        // The text jitters between three heights, and the drawn one has to match the field's
        // current value.
        EXPECT_TRUE(t->texty == 505 || t->texty == 500 || t->texty == 502) << t->texty.v;
        EXPECT_EQ(g[0].y, t->texty.v);
    }
    // From step 41 to 49: past the last row both halves are empty and only the colon is left. The
    // next step switches the timer off for good.
    h.step(49 - at);
    EXPECT_EQ(text(), ":");
    h.step();
    EXPECT_EQ(t->off, 1);
    EXPECT_EQ(text(), "(none)");
    h.step(40);
    EXPECT_EQ(text(), "(none)");
    EXPECT_EQ(t->glitchletter, "");
}

TEST_F(TimerTest, SecondTimerLeavesTheRunningClockAlone) {
    start("PP_1");
    // Long enough to have both counters away from zero, so that a reset by the second timer would
    // show.
    h.step(130);
    const Real s = run().tutorial_seconds, ms = run().tutorial_milliseconds;
    ASSERT_GT(s, 0);
    // The extra timer has to be gone as soon as spawn returns, as no step is taken before the
    // count. The survivor has to be the first one.
    h.world().spawn(kTutorialTimer, 0, 0);
    EXPECT_EQ(h.world().count(kTutorialTimer), 1);
    EXPECT_EQ(the_tutorialtimer(), t);
    EXPECT_EQ(run().tutorial_seconds, s);
    EXPECT_EQ(run().tutorial_milliseconds, ms);
}

TEST_F(TimerTest, ResetClearsTheClockWhichRestartsInAStartRoom) {
    start("PP_1");
    h.step(200);
    enter("halloween_demoend");
    // Called in the end room, where the clock is frozen. Clearing `stop` matters as much as the
    // counters, as the clock has to run again once a start room is entered.
    reset();
    EXPECT_EQ(run().tutorial_seconds, 0);
    EXPECT_EQ(run().tutorial_milliseconds, 0);
    EXPECT_EQ(t->started, 0);
    EXPECT_EQ(t->stop, 0);
    enter("butcher_2");  // not a start room: the clock stays at zero
    h.step(120);
    EXPECT_EQ(run().tutorial_seconds, 0);
    enter("butcher_1");
    EXPECT_EQ(to_next_tick(), 59);
    EXPECT_EQ(run().tutorial_minutes, 0);
    EXPECT_EQ(run().tutorial_seconds, 1);
}

}  // namespace
}  // namespace vt
