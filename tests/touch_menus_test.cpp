// Touch alone through the menus: a tap on a choice takes it, a tap on the
// hint lines that say so goes back, and the joystick and buttons neither
// cover the menus nor catch their taps. The taps are placed where a phone's
// 844 x 390 screen shows the canvas (letterboxed: scaled by 390/540, moved
// right by the bars) and mapped back as the window does.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/assets.h"
#include "engine/room.h"
#include "engine/world.h"
#include "frontend/audioconfig.h"
#include "frontend/keyconfig.h"
#include "frontend/options.h"
#include "frontend/pause.h"
#include "frontend/pressstart.h"
#include "harness.h"
#include "platform/input.h"
#include "player/player.h"
#include "touch/touch_overlay.h"
#include "world/runstate.h"

namespace vt {
namespace {

constexpr double kPhoneW = 844, kPhoneH = 390;

// Where the options screen puts the line under its rows that does `a`.
double foot_line_y(OptionAction a) {
    for (const OptionEntry& e : kOptionTable)
        if (e.place == OptionPlace::Foot && e.action == a) return e.y;
    ADD_FAILURE() << "no such line on the options screen";
    return -1;
}

class TouchMenus : public ::testing::Test {
protected:
    // A new game each time, so that no case starts where another ended.
    void SetUp() override {
        game_.reset();
        game_ = std::make_unique<test::Harness>();
        const std::string rooms = std::string(VT_SOURCE_DATA_DIR) + "/rooms/";
        g().add_room(load_tiled_map(rooms + "Disclaimer.tmj"));
        g().add_room(load_tiled_map(rooms + "Titlescreen.tmj"));
        g().add_ascii_room("PP_1", {"..........", "A.........", "##########"});
    }

    // A finger down on the canvas point for one step, then lifted for one,
    // passing through the phone's window coordinates. While it is down no
    // key of the game may be held: no control took the tap.
    void tap(double cx, double cy) {
        const double scale = std::min(kPhoneW / 960, kPhoneH / 540);
        const double bar = (kPhoneW - 960 * scale) / 2;
        const double wx = bar + cx * scale, wy = cy * scale;  // where the finger lands
        const double x = (wx - bar) / scale, y = wy / scale;
        g().touch(0, true, x, y);
        g().step();
        const RunState& r = run();
        for (int code : {r.key_up, r.key_down, r.key_left, r.key_right, r.key_jump, r.key_attack,
                         r.key_dash, r.key_start})
            EXPECT_FALSE(g().input().key_down(code)) << "a control took the tap at " << cx << "," << cy;
        if (const TouchOverlay* t = the_touch_overlay()) {
            EXPECT_NEAR(t->joy_center_x.v, (t->joy_posx + 9 * t->joy_scale).v, 1e-9) << "the knob moved";
        }
        g().touch(0, false, x, y);
        g().step();
    }
    // A row's text: its middle, a little below its top.
    void tap_text(double y, double x = 480) { tap(x, y + 12); }
    void tap_title_choice(int i) {
        const Sprite* s = g().world().assets().sprite("spr_titleopt");
        ASSERT_NE(s, nullptr);
        const double xs[3] = {204, 498, 816};
        tap(xs[i] - s->xorigin + s->width / 2.0, the_pressstart()->titley.v - s->yorigin + s->height / 2.0);
    }
    // Whether the overlay drew any control this frame.
    bool controls_drawn() {
        g().world().draw().take_texts();
        TouchOverlay* t = the_touch_overlay();
        return t && !t->hidden();
    }

    std::unique_ptr<test::Harness> game_;
    test::Harness& g() { return *game_; }
};

TEST_F(TouchMenus, TapsTakeEveryChoiceOfTheTitleAndItsOptions) {
    g().start("Disclaimer");
    g().step(2);
    EXPECT_FALSE(controls_drawn()) << "the notice is read, not played";
    tap(480, 300);
    g().step();
    ASSERT_EQ(g().world().room(), "Titlescreen");
    tap(480, 270);  // anywhere: the first press
    ASSERT_EQ(the_pressstart()->lock, 1);
    g().step(40);
    tap_title_choice(1);
    ASSERT_NE(the_options(), nullptr);
    EXPECT_FALSE(controls_drawn());

    tap_text(150);  // the timer switches at a tap
    EXPECT_EQ(the_options()->option_st, 1);
    EXPECT_EQ(the_options()->optionselect, 1);
    tap_text(200);
    EXPECT_EQ(the_options()->option_st, 0);
    tap_text(100);
    EXPECT_EQ(the_options()->credits, 1);
    EXPECT_EQ(the_options()->optionselect, 0);
    g().step(80);
    tap_text(300);
    ASSERT_TRUE(g().world().exists(kAudioConfig));
    g().step(5);
    const Real music = run().musicvolume;
    tap(700, 262);  // the right half of the music value
    EXPECT_NEAR(run().musicvolume.v, music.v + 0.1, 1e-9);
    tap(200, 362);  // the left half of the effects value
    auto* audio = dynamic_cast<AudioConfig*>(g().world().find(kAudioConfig));
    ASSERT_NE(audio, nullptr);
    EXPECT_EQ(audio->optionselect, 1);
    tap_text(480);  // "Tap here to save and go back"
    EXPECT_FALSE(g().world().exists(kAudioConfig));

    tap_text(foot_line_y(OptionAction::Keys));  // "Tap to change the keys"
    ASSERT_TRUE(g().world().exists(kKeyConfig));
    g().step(5);
    tap(300, 62);  // "BACK"
    EXPECT_FALSE(g().world().exists(kKeyConfig));

    tap_text(foot_line_y(OptionAction::Back));  // "Tap here to go back"
    EXPECT_EQ(the_options(), nullptr);
    g().step();
    tap_title_choice(2);
    g().step(50);
    EXPECT_TRUE(g().world().wants_quit());
}

TEST_F(TouchMenus, TheStartChoiceUnderTheJoysticksPlaceStartsTheGame) {
    g().start("Titlescreen");
    g().step();
    tap(480, 270);
    g().step(40);
    tap_title_choice(0);
    EXPECT_EQ(the_pressstart()->start, 1);
    EXPECT_EQ(the_options(), nullptr);
    g().step(100);
    EXPECT_EQ(g().world().room(), "PP_1");
    g().step();
    EXPECT_TRUE(controls_drawn()) << "in play the controls are back";
}

TEST_F(TouchMenus, TapsTakeEveryEntryOfThePauseMenu) {
    struct Case {
        int entry;
        double y;
        const char* room_after;
        bool paused_after;
    };
    const Case cases[] = {
        {0, 150, "PP_1", false},
        {1, 200, "PP_1", false},
        {2, 250, "PP_1", false},
        {3, 300, "PP_1", true},
        {4, 350, "Titlescreen", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        SetUp();
        g().start("PP_1");
        g().step(3);
        ASSERT_TRUE(controls_drawn());
        // The pause button, then the entry.
        g().touch(0, true, 20, 20);
        g().step();
        g().touch(0, false, 20, 20);
        g().step();
        Pause* menu = the_pause();
        ASSERT_TRUE(menu->pause);
        EXPECT_FALSE(controls_drawn());
        g().step(60);
        tap_text(c.y);
        g().step();
        EXPECT_EQ(menu->select, c.entry);
        EXPECT_EQ(g().world().room(), c.room_after);
        EXPECT_EQ(static_cast<bool>(menu->pause), c.paused_after);
        EXPECT_EQ(g().world().exists(kOptions), c.entry == 3);
    }
}

// A finger that taps "RESUME" and stays down where a button comes back does
// not press it; a new touch there does.
TEST_F(TouchMenus, TheFingerThatClosedAMenuPressesNothingUnderIt) {
    g().start("PP_1");
    g().step(3);
    const TouchOverlay* t = the_touch_overlay();
    ASSERT_NE(t, nullptr);
    g().touch(0, true, 20, 20);
    g().step();
    g().touch(0, false, 20, 20);
    g().step(60);
    // RESUME, with the jump button moved under it.
    the_touch_overlay()->zx = 440;
    the_touch_overlay()->zy = 140;
    g().touch(0, true, 480, 162);
    g().step(3);
    EXPECT_FALSE(the_pause()->pause);
    EXPECT_FALSE(g().input().key_down(run().key_jump));
    g().touch(0, false, 480, 162);
    g().step();
    g().touch(0, true, 480, 162);
    g().step();
    EXPECT_TRUE(g().input().key_down(run().key_jump));
}

// The buttons press the player's bindings: after jump is rebound to Space the
// jump button presses Space, and the player jumps.
TEST_F(TouchMenus, TheButtonsPressTheCurrentBindings) {
    g().start("PP_1");
    g().step(3);
    run().key_jump = 32;
    run().key_start = 80;
    g().step();
    g().touch(0, true, 840, 430);
    g().step();
    EXPECT_TRUE(g().input().key_down(32));
    EXPECT_FALSE(g().input().key_down(90));
    g().touch(0, false, 840, 430);
    g().touch(1, true, 20, 20);
    g().step();
    EXPECT_TRUE(the_pause()->pause) << "the pause button pressed P";
}

}  // namespace
}  // namespace vt
