// Every menu path walked by each way in: the keyboard, the pad's d-pad and
// buttons, and the pad's stick with Start. Each path must reach and leave the
// same screens, with the same highlight, whatever the device.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/room.h"
#include "engine/world.h"
#include "frontend/audioconfig.h"
#include "frontend/keyconfig.h"
#include "frontend/options.h"
#include "frontend/pause.h"
#include "frontend/pressstart.h"
#include "harness.h"
#include "platform/input.h"
#include "world/runstate.h"

namespace vt {
namespace {

namespace pad = platform::pad;

// What the player means to do, not which button does it: play() maps each move to an input per
// device, so one list of steps serves all three.
enum class Move { Confirm, Back, Up, Down, Left, Right, Pause, Keys, LeaveKeys };
enum class Device { Keyboard, DPad, Stick };

// One move and the exact text screen() must give once `wait` further steps have passed.
struct Step {
    Move move;
    const char* screen;  // what is up afterwards, with its highlight
    int wait = 0;        // steps to let pass after the move
};

// A walk from a new game started in `room`. The steps are chained: each begins on the screen and
// highlight the one before it left.
struct Path {
    const char* name;
    const char* room;
    std::vector<Step> steps;
};

class MenuPaths : public ::testing::Test {
protected:
    void SetUp() override { fresh_game(); }
    // A new game for each walk, so that no walk starts where another ended.
    void fresh_game() {
        // The old harness is destroyed before the next is built; assigning alone would have both
        // alive at once.
        game_.reset();
        game_ = std::make_unique<test::Harness>();
        game_->add_room(load_tiled_map(std::string(VT_SOURCE_DATA_DIR) + "/rooms/Titlescreen.tmj"));
        for (const char* room : {"PP_1", "afterdemo_playground"})
            game_->add_ascii_room(room, {"..........", "A.........", "##########"});
    }

    void key(int code) { g().tap(code); }
    void button(int code) { g().tap_pad(code); }
    // Pushes the axis for one step, then centres it for another, so that two equal moves in a row
    // are two separate pushes and not one long one.
    void stick(int axis, double v) {
        g().pad_axis(axis, v);
        g().step();
        g().pad_axis(axis, 0);
        g().step();
    }

    // Stick differs from DPad only in the four directions and in leaving screens: it backs out
    // with Start where DPad uses kFace2, so the two walks cover both buttons. Confirm, Pause and
    // Keys are the same on either.
    void play(Move m, Device d) {
        const bool kb = d == Device::Keyboard, dpad = d == Device::DPad;
        switch (m) {
            case Move::Confirm: return kb ? key(90) : button(pad::kFace1);
            case Move::Back: return kb ? key(27) : button(dpad ? pad::kFace2 : pad::kStart);
            case Move::Pause: return kb ? key(27) : button(pad::kStart);
            case Move::Keys: return kb ? key(88) : button(pad::kFace3);
            case Move::Up: return kb ? key(38) : dpad ? button(pad::kPadUp) : stick(pad::kAxisLV, -1);
            case Move::Down:
                return kb ? key(40) : dpad ? button(pad::kPadDown) : stick(pad::kAxisLV, 1);
            case Move::Left:
                return kb ? key(37) : dpad ? button(pad::kPadLeft) : stick(pad::kAxisLH, -1);
            case Move::Right:
                return kb ? key(39) : dpad ? button(pad::kPadRight) : stick(pad::kAxisLH, 1);
            case Move::LeaveKeys:
                // The keyboard's only way out is the "BACK" row.
                if (kb) {
                    key(37);
                    return key(90);
                }
                return button(dpad ? pad::kFace2 : pad::kStart);
        }
    }

    // Names the uppermost screen by testing from the innermost outwards, since the order decides
    // when several exist at once: keys and audio come before options, and options before the pause
    // menu or title it was opened from. A highlight of 3 on the options screen gives "options 3";
    // with no menu up, the room is named instead.
    std::string screen() {
        World& w = g().world();
        auto with = [](const char* name, Real sel) { return std::string(name) + " " + std::to_string(to_int(sel)); };
        if (auto* k = dynamic_cast<KeyConfig*>(w.find(kKeyConfig))) return with("keys", k->keyselect);
        if (auto* a = dynamic_cast<AudioConfig*>(w.find(kAudioConfig))) return with("audio", a->optionselect);
        if (OptionsScreen* o = the_options()) return with("options", o->optionselect);
        if (w.wants_quit()) return "ended";
        // A Pause object alone is not enough: it counts as a screen only while its `pause` flag is
        // set.
        if (Pause* p = the_pause(); p && p->pause) return with("pause", p->select);
        if (PressStart* t = the_pressstart()) return with("title", t->optselected);
        return "play in " + w.room();
    }

    // Held by pointer so that a test can swap in a new game midway; a reference from g() does not
    // outlive fresh_game().
    std::unique_ptr<test::Harness> game_;
    test::Harness& g() { return *game_; }
};

// Walks three paths by three devices, nine walks in all, against the same expected texts. The
// paths also pin down that a highlight survives a visit to a deeper screen: options opened from
// "pause 3" starts at 0, and Back returns to "pause 3". A pause menu closed and opened again
// starts at 0.
TEST_F(MenuPaths, EveryPathReachesAndLeavesTheSameScreensByKeyboardAndByPad) {
    const std::vector<Path> paths = {
        {"title, options, audio, keys and back",
         "Titlescreen",
         {{Move::Confirm, "title 0", 40},
          {Move::Right, "title 1"},
          {Move::Confirm, "options 0"},
          {Move::Down, "options 1"},
          {Move::Down, "options 2"},
          {Move::Down, "options 3"},
          {Move::Confirm, "audio 0", 5},
          {Move::Down, "audio 1"},
          {Move::Back, "options 3"},
          {Move::Keys, "keys 0", 5},
          {Move::Down, "keys 1"},
          {Move::LeaveKeys, "options 3"},
          {Move::Up, "options 2"},
          {Move::Back, "title 1"},
          {Move::Left, "title 0"},
          {Move::Right, "title 1"},
          {Move::Right, "title 2"},
          {Move::Confirm, "ended", 50}}},
        {"the pause menu's entries and its options",
         "PP_1",
         {{Move::Pause, "pause 0", 50},
          {Move::Down, "pause 1"},
          {Move::Down, "pause 2"},
          {Move::Down, "pause 3"},
          {Move::Confirm, "options 0"},
          {Move::Back, "pause 3"},
          {Move::Up, "pause 2"},
          {Move::Up, "pause 1"},
          {Move::Up, "pause 0"},
          {Move::Confirm, "play in PP_1", 30},
          {Move::Pause, "pause 0"},
          {Move::Down, "pause 1"},
          {Move::Down, "pause 2"},
          {Move::Down, "pause 3"},
          {Move::Down, "pause 4"},
          {Move::Confirm, "title -1", 2}}},
        {"the playground's way out",
         "afterdemo_playground",
         {{Move::Pause, "pause 0", 50}, {Move::Down, "pause 1"}, {Move::Confirm, "title -1", 2}}},
    };
    for (Device d : {Device::Keyboard, Device::DPad, Device::Stick}) {
        for (const Path& p : paths) {
            // All walks share one assertion, so the trace is what tells a failure's path and
            // device.
            SCOPED_TRACE(std::string(p.name) + (d == Device::Keyboard ? " by keyboard"
                                                : d == Device::DPad ? " by d-pad" : " by stick"));
            fresh_game();
            g().start(p.room);
            g().step(3);
            int n = 0;
            for (const Step& s : p.steps) {
                // Counted from 1: "move 4" is the fourth entry in the path's list.
                SCOPED_TRACE("move " + std::to_string(++n));
                play(s.move, d);
                // These steps come on top of those play() takes itself, such as the two of a stick
                // push.
                g().step(s.wait);
                // Fatal on purpose: after a wrong screen the later moves would land elsewhere and
                // their failures would mean nothing. It ends the whole test, the remaining walks
                // included.
                ASSERT_EQ(screen(), s.screen);
            }
        }
    }
}

// Held far longer than a press, the pad's Start does one thing: it opens the
// pause menu once, and closes one screen, never the one below it too.
TEST_F(MenuPaths, AHeldStartActsOnce) {
    g().start("PP_1");
    g().step(3);
    g().pad_button(pad::kStart, true);
    // Sixty steps with the button down: if the hold counted as repeated presses, the menu would
    // close again or flicker between open and shut.
    g().step(60);
    EXPECT_EQ(screen(), "pause 0");
    g().pad_button(pad::kStart, false);
    // Three Downs go from "pause 0" to "pause 3", whose Confirm opens the options; three more
    // reach "options 3", whose Confirm opens the audio screen. That stacks three screens for Start
    // to close.
    for (int i = 0; i < 3; ++i) play(Move::Down, Device::DPad);
    play(Move::Confirm, Device::DPad);
    play(Move::Down, Device::DPad);
    play(Move::Down, Device::DPad);
    play(Move::Down, Device::DPad);
    play(Move::Confirm, Device::DPad);
    g().step(5);
    ASSERT_EQ(screen(), "audio 0");
    g().pad_button(pad::kStart, true);
    g().step(60);
    // One hold closes the audio screen only; a second close would show "pause 3" here.
    EXPECT_EQ(screen(), "options 3");
    g().pad_button(pad::kStart, false);
    // A step with Start up, so that the next press is seen as a new one and not as the same hold.
    g().step();
    g().pad_button(pad::kStart, true);
    g().step(60);
    EXPECT_EQ(screen(), "pause 3");
}

}  // namespace
}  // namespace vt
