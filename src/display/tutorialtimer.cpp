/*
 * Counts a run's time in alarm ticks of sixty steps and draws it on the overlay. The numbers live
 * in the run state, while the timer entity holds only flags and alarms. Entering a room picks what
 * happens by that room's clock rule: start arms the tick, stop freezes the count, glitch schedules
 * the break-up of the display. Between ticks on_step counts single steps, and each counted tick
 * turns them into a second. The reset must run before a stopped clock can count again.
 */
#include "display/tutorialtimer.h"

#include <array>

#include "engine/world.h"
#include "world/flow.h"
#include "world/rooms.h"
#include "world/runstate.h"

namespace vt {
namespace {

// Persistent, so flags and pending alarms carry over from room to room. A room that places its own
// timer therefore makes a second one, which on_create removes.
KindDef<TutorialTimer> tutorialtimer_kind{kTutorialTimer, {.depth = -9, .persistent = true}};

constexpr int kTickAlarm = 0, kGlitchAlarm = 1, kHideAlarm = 2, kLetterAlarm = 3;
constexpr Real kStepsPerSecond = 60;
constexpr Real kLetterSteps = 8;

// The glitch's rows: the clock's characters crumble away row by row, then
// only the colon is left.
struct GlitchRow {
    std::array<const char*, 4> left, right;
};
constexpr std::array<GlitchRow, 3> kGlitchRows{{
    {{"a542", "59fg5", "21rf4", "561l2"}, {"9095", "2f561", "4fgyt2", "fgl24"}},
    {{"6  l2", "9  f2", "40  k2", " l  12"}, {"24  ", "o2 01", "kk fg", " fg kf"}},
    {{"4 g  ", "9   2", "5  ka", "    4"}, {" 0  ", "l  1", "   45", "1  : "}},
}};
// Must equal the number of rows in kGlitchRows: on_alarm indexes the table with any row below it.
constexpr int kEmptyRow = 3;

std::string two_digits(Real v) {
    std::string s = std::to_string(to_int(v));
    return v < 10 ? "0" + s : s;
}

}  // namespace

std::string clock_text(Real minutes, Real seconds) {
    return std::to_string(to_int(minutes)) + ":" + two_digits(seconds);
}

std::string clock_steps_text(Real steps) { return ":" + two_digits(steps); }

void TutorialTimer::on_create() {
    // Only one clock may run: a second timer leaves before touching it.
    for (Entity* e : world().all_of(kTutorialTimer)) {
        if (e != this) {
            world().remove(this);
            return;
        }
    }
    started = 0;
    stop = 0;
    off = 0;
    glitch = 0;
    letterdecrease = 0;
    texty = 505;
    RunState& rs = run();
    rs.tutorial_minutes = 0;
    rs.tutorial_seconds = 0;
    rs.tutorial_milliseconds = 0;
}

void TutorialTimer::on_step() {
    RunState& rs = run();
    // Holds at 60 until the tick sets it back to 0, so the step text never goes past ":60".
    if (started == 1 && stop == 0 && rs.tutorial_milliseconds < kStepsPerSecond)
        rs.tutorial_milliseconds += 1;
}

void TutorialTimer::on_alarm(int n) {
    RunState& rs = run();
    switch (n) {
        case kTickAlarm:
            if (stop == 0) {
                rs.tutorial_seconds += 1;
                if (rs.tutorial_seconds > 59) {
                    rs.tutorial_seconds = 0;
                    rs.tutorial_minutes += 1;
                }
                rs.tutorial_milliseconds = 0;
            }
            // A stopped clock keeps ticking idly, so nothing has to restart it.
            alarm[kTickAlarm] = kStepsPerSecond;
            break;
        case kGlitchAlarm: glitch = 1; break;
        case kHideAlarm: off = 1; break;
        case kLetterAlarm: {
            Rng& r = world().rng();
            // Rows 0 to 2 are drawn from the table, with left and right picked independently. Row
            // 3 clears both texts, and later rows match neither branch, so they stay empty.
            int row = to_int(letterdecrease);
            if (row >= 0 && row < kEmptyRow) {
                const GlitchRow& g = kGlitchRows[static_cast<size_t>(row)];
                glitchletter = g.left[static_cast<size_t>(r.irandom_range(0, 3))];
                glitchletter2 = g.right[static_cast<size_t>(r.irandom_range(0, 3))];
            } else if (row == kEmptyRow) {
                glitchletter.clear();
                glitchletter2.clear();
            }
            texty = r.choose({505, 500, 502});
            letterdecrease += 1;
            alarm[kLetterAlarm] = kLetterSteps;
            break;
        }
        default: break;
    }
}

void TutorialTimer::on_room_start() {
    const RoomClock clock = room_rules().clock;
    if (clock == RoomClock::start) {
        // One clock covers both levels: going on into the butcher shop keeps it.
        if (started == 0) {
            alarm[kTickAlarm] = kStepsPerSecond;
            started = 1;
        }
    } else if (clock == RoomClock::stop) {
        stop = 1;
    } else if (clock == RoomClock::glitch) {
        // Letters are first picked on the step the glitch display takes over. With 8 steps between
        // picks, rows 0 to 3 come at 25, 33, 41 and 49, and the display goes at 50.
        alarm[kGlitchAlarm] = 25;
        alarm[kLetterAlarm] = 25;
        alarm[kHideAlarm] = 50;
    }
}

void TutorialTimer::on_draw_gui() {
    const RunState& rs = run();
    // Hides the drawing only; the count goes on in on_step and on_alarm.
    if (noguiroom() || rs.speedruntimer == 0 || off == 1) return;
    Draw& d = world().draw();
    d.set_font(&rs.font);
    d.set_halign(HAlign::Left);
    d.set_valign(VAlign::Top);
    const int color = stop == 1 ? c_red : c_white;
    if (glitch == 1) {
        d.text_color(868, texty, glitchletter + ":" + glitchletter2, color, 1);
        return;
    }
    d.text_color(860, 505, clock_text(rs.tutorial_minutes, rs.tutorial_seconds), color, 1);
    // The sixtieths are small beside the seconds: the small numerals keep
    // them on the art's pixel grid, where the game font halved would draw
    // strokes half an art pixel wide.
    const std::string steps = clock_steps_text(rs.tutorial_milliseconds);
    if (rs.smallfont.sprite) {
        d.set_font(&rs.smallfont);
        d.text_color(935, 520, steps, color, 1);
        d.set_font(&rs.font);
    } else {
        d.text_ext(935, 520, steps, 0.5, 0.5, 0, color, 1);
    }
}

TutorialTimer* the_tutorialtimer() { return world().find_as<TutorialTimer>(kTutorialTimer); }

void reset_tutorialtimer() {
    world().for_each(kTutorialTimer, [](Entity& e) {
        if (auto* t = dynamic_cast<TutorialTimer*>(&e)) {
            t->stop = 0;
            t->off = 0;
            // The tick handler looks at stop, not started, so a tick left pending would still add
            // a second. With started at 0, the next start room arms it afresh. The run state's
            // time is not touched here.
            t->alarm[kTickAlarm] = -1;
            t->started = 0;
        }
    });
}

}  // namespace vt
