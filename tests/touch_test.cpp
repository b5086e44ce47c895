// The on-screen controls: their keys, the knob, the layout editor, "touch.ini"
// and where the overlay exists at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "recording_renderer.h"
#include "app/journal.h"
#include "engine/assets.h"
#include "engine/world.h"
#include "frontend/options.h"
#include "frontend/pause.h"
#include "harness.h"
#include "platform/files.h"
#include "platform/ini.h"
#include "platform/input.h"
#include "player/player.h"
#include "touch/touch_overlay.h"
#include "world/runstate.h"

namespace vt {
namespace {

// These are the codes that key_down is asked about; a finger on a control must make its code read
// as held, just as the keyboard does.
constexpr int kLeft = 37, kUp = 38, kRight = 39, kDown = 40;
constexpr int kShift = 16, kEscape = 27, kX = 88, kZ = 90, kJoy = 126;
// While the layout editor is open the controls answer to these codes instead of the play codes, so
// touching the jump button there reads as 96 and not as 90.
constexpr int kEditZ = 96, kEditX = 97, kEditShift = 99, kEditJoy = 100;
// The scale of the default layout. Sizes in the tests are multiples of it: a button is 27 by 29
// units, hence 89.1 by 95.7, and the joystick base is 59 units, hence 194.7.
constexpr double kScale = 3.3;

// Remembers what one overlay pass asked to draw.
using RecordingRenderer = test::RecordingRenderer;

class TouchTest : public ::testing::Test {
protected:
    // The harness turns the controls on, as on a touch device.
    void SetUp() override {
        // A floor at the foot of a screen-sized room; the player arrives at A.
        std::vector<std::string> rows(17, std::string(30, '.'));
        rows[12][10] = 'A';
        rows[15] = std::string(30, '#');
        rows[16] = std::string(30, '#');
        h.add_ascii_room("touchroom", rows);
        h.add_ascii_room("touchroom2", rows);
    }
    void start() {
        h.start("touchroom");
        ov = the_touch_overlay();
    }
    platform::InputState& in() { return h.input(); }
    // Fingers as the following steps see them.
    void touch(int i, double x, double y) { h.touch(i, true, x, y); }
    void lift(int i) {
        const platform::Pointer p = in().pointer(i);
        h.touch(i, false, p.x, p.y);
    }
    // Whether a finger put at (x, y) holds the code; pointer 4 is lifted at
    // once, so no step sees it.
    bool held_at(double x, double y, int code) {
        in().set_pointer(4, true, x, y);
        const bool down = in().key_down(code);
        in().set_pointer(4, false, x, y);
        return down;
    }
    std::string ini_text() const {
        std::ifstream f(touch_ini_path(), std::ios::binary);
        std::stringstream ss;
        ss << f.rdbuf();
        return ss.str();
    }
    void write_ini(const std::string& text) {
        std::ofstream(touch_ini_path(), std::ios::binary) << text;
    }
    std::vector<int> play_keys() const {
        return {ov->virtual_key_z,  ov->virtual_key_x,     ov->virtual_key_c,
                ov->virtual_key_shift, ov->virtual_key_up, ov->virtual_key_right,
                ov->virtual_key_left,  ov->virtual_key_down, ov->virtual_key_joy};
    }
    std::vector<int> edit_keys() const {
        return {ov->virtual_key_zedit, ov->virtual_key_xedit, ov->virtual_key_shiftedit,
                ov->virtual_key_joyedit};
    }
    // Opens the options screen and chooses its touch-layout entry, as a
    // player would: down twice, then jump.
    OptionsScreen* open_editor() {
        h.world().spawn(kOptions, 0, 0, -6);
        OptionsScreen* o = the_options();
        EXPECT_NE(o, nullptr);
        for (int i = 0; i < 2; ++i) {
            h.tap(kDown);
        }
        h.hold({kZ});
        h.step();
        h.release_all();
        EXPECT_EQ(o->touch_edit_mode, 1);
        return o;
    }
    RecordingRenderer gui_pass() {
        RecordingRenderer rec;
        Draw& d = h.world().draw();
        d.set_renderer(&rec);
        d.begin_gui();
        ov->on_draw_gui();
        d.set_renderer(&h.platform().renderer());
        return rec;
    }
    // The frame a quad shows of the named strip sprite.
    int frame_of(const platform::DrawQuad& q, const char* sprite) {
        const Sprite* s = h.world().assets().sprite(sprite);
        return s && s->width > 0 ? q.sx / s->width : -1;
    }
    const platform::DrawQuad* quad_at(const RecordingRenderer& r, double x, double y,
                                      size_t from = 0) {
        for (size_t i = from; i < r.quads.size(); ++i)
            if (std::abs(r.quads[i].x - x) < 1e-6 && std::abs(r.quads[i].y - y) < 1e-6)
                return &r.quads[i];
        return nullptr;
    }

    test::Harness h;
    TouchOverlay* ov = nullptr;
};

TEST_F(TouchTest, DefaultLayoutGivesTheKeysTheirRectangles) {
    start();
    ASSERT_NE(ov, nullptr);
    // For example, the jump button starts at 800 and is 89.1 wide, so it is held at 889.09 and not
    // at 889.11.
    struct Probe {
        double x, y;
        int code;
        bool held;
    };
    // Buttons are 89.1 by 95.7; the joystick region is 273.9 square from
    // (8.4, 272.9). Each edge is probed a hundredth inside and outside.
    const Probe probes[] = {
        {800, 390, kZ, true},             {889.09, 485.69, kZ, true},
        {889.11, 400, kZ, false},         {850, 485.71, kZ, false},
        {799.99, 400, kZ, false},         {680.01, 420.01, kX, true},
        {769.09, 515.69, kX, true},       {769.11, 450, kX, false},
        {4.01, 4.01, kEscape, true},      {93.09, 99.69, kEscape, true},
        {93.11, 50, kEscape, false},      {50, 99.71, kEscape, false},
        {700.01, 300.01, kShift, true},   {789.09, 395.69, kShift, true},
        {789.11, 350, kShift, false},     {8.41, 272.91, kJoy, true},
        {282.29, 539, kJoy, true},        {8.39, 400, kJoy, false},
        {282.31, 400, kJoy, false},       {100, 272.89, kJoy, false},
    };
    // No step has run yet, so this also shows that the keys exist as soon as the room has started.
    for (const Probe& p : probes) {
        SCOPED_TRACE(testing::Message() << p.code << " at " << p.x << "," << p.y);
        EXPECT_EQ(held_at(p.x, p.y, p.code), p.held);
    }
    // The resting knob sits 9 units into the base: 48 + 9 * 3.3 = 77.7 across and 312.5 + 9 * 3.3
    // = 342.2 down.
    h.step();
    EXPECT_NEAR(ov->joy_center_x.v, 77.7, 1e-9);
    EXPECT_NEAR(ov->joy_center_y.v, 342.2, 1e-9);
}

TEST_F(TouchTest, JoystickBandsPressArrowsCornersTwoAndTheMiddleNone) {
    start();
    // Base from (48, 312.5), 194.7 square; bands reach 64.9275 into it.
    struct Case {
        const char* where;
        double x, y;
        std::vector<int> arrows;
    };
    // The left band ends at 48 + 64.9275 = 112.9275, so 112.9 presses left and 113 does not. The
    // right band begins at 242.7 - 64.9275 = 177.7725. The bands also reach outwards over the
    // margin around the base, which is why y = 300 still presses up.
    const Case cases[] = {
        {"middle", 145.35, 409.85, {}},
        {"middle square's left edge", 113, 409.85, {}},
        {"left band's inner edge", 112.9, 409.85, {kLeft}},
        {"up-left corner", 20, 285, {kLeft, kUp}},
        {"up-right corner", 270, 285, {kUp, kRight}},
        {"down-left corner", 20, 530, {kLeft, kDown}},
        {"down-right corner", 270, 530, {kRight, kDown}},
        {"right band", 190, 409.85, {kRight}},
        {"top margin, above the base", 145.35, 300, {kUp}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        // The joystick's own code is held at every probe, the middle included, where no arrow is.
        EXPECT_TRUE(held_at(c.x, c.y, kJoy));
        // All four arrows are checked at each place, so an extra arrow fails the test as surely as
        // a missing one.
        for (int a : {kLeft, kUp, kRight, kDown}) {
            const bool want = std::find(c.arrows.begin(), c.arrows.end(), a) != c.arrows.end();
            EXPECT_EQ(held_at(c.x, c.y, a), want) << "arrow " << a;
        }
    }
}

TEST_F(TouchTest, KnobFollowsAFingerOnTheBaseOnly) {
    start();
    // The rest position from the default layout, (77.7, 342.2).
    const double rest_x = 48 + 9 * kScale, rest_y = 312.5 + 9 * kScale;

    // In the margin but off the base: arrows, yet the knob stays at rest.
    touch(0, 30, 300);
    h.step();
    EXPECT_NEAR(ov->joy_center_x.v, rest_x, 1e-9);
    EXPECT_NEAR(ov->joy_center_y.v, rest_y, 1e-9);

    // The knob's corner is placed 21 units up and left of the finger, so a finger at (200, 350)
    // gives 200 - 69.3 = 130.7 and 350 - 69.3 = 280.7.
    touch(0, 200, 350);
    h.step();
    EXPECT_NEAR(ov->joy_center_x.v, 200 - 21 * kScale, 1e-9);
    EXPECT_NEAR(ov->joy_center_y.v, 350 - 21 * kScale, 1e-9);

    // Sliding off the base into the margin leaves it where it was last placed.
    touch(0, 260, 350);
    // The base ends at 48 + 194.7 = 242.7, so x = 260 is in the margin. The knob must neither
    // follow the finger nor spring back while the finger is still down.
    h.step();
    EXPECT_NEAR(ov->joy_center_x.v, 200 - 21 * kScale, 1e-9);

    lift(0);
    h.step();
    EXPECT_NEAR(ov->joy_center_x.v, rest_x, 1e-9);
    EXPECT_NEAR(ov->joy_center_y.v, rest_y, 1e-9);
}

TEST_F(TouchTest, TwoFingersOnTheBaseTheHigherNumberedPointerWins) {
    start();
    // Set in the opposite order to their numbers, so only the number decides.
    touch(3, 100, 400);
    // Both fingers are on the base. If pointer 1 won, the knob would be at 130.7 instead of 30.7.
    touch(1, 200, 450);
    h.step();
    EXPECT_NEAR(ov->joy_center_x.v, 100 - 21 * kScale, 1e-9);
    EXPECT_NEAR(ov->joy_center_y.v, 400 - 21 * kScale, 1e-9);
}

TEST_F(TouchTest, FingerOnTheJoystickAndJumpButtonDrivesThePlayer) {
    start();
    Player* p = the_player();
    ASSERT_NE(p, nullptr);
    // Time for the player to drop to the floor before the start position is read; the jump further
    // down also needs ground to start from.
    h.step(20);
    const double x0 = p->x.v;
    touch(0, 230, 409.85);  // right band
    h.step(30);
    EXPECT_GT(p->x.v, x0 + 30);

    // Finger 0 stays on the right band, so the jump is made with two controls held at once. y
    // grows downwards, so rising means a smaller y.
    const double y0 = p->y.v;
    touch(1, 840, 430);  // jump button
    h.step(8);
    EXPECT_LT(p->y.v, y0 - 20);
}

TEST_F(TouchTest, FirstRunWritesNoFileUntilEscapeThenTheUnchangedLayoutInOrder) {
    start();
    h.step(10);
    // Running on the built-in layout must not create the file by itself.
    EXPECT_FALSE(platform::file_exists(touch_ini_path()));

    // The pause button: Escape held this step, the save at the next.
    touch(0, 20, 20);
    h.step();
    lift(0);
    h.step();
    ASSERT_TRUE(platform::file_exists(touch_ini_path()));
    // Compared byte for byte, so the order of the keys, the number format and the line ends are
    // all fixed. A new setting in the file has to be added here too.
    EXPECT_EQ(ini_text(),
              "[CONFIG]\n"
              "zx=800\nzy=390\nxx=680\nxy=420\ncx=820\ncy=280\n"
              "joy_posx=48\njoy_posy=312.5\nbutton_scale=3.3\njoy_scale=3.3\nblending=0.3\n"
              "shiftx=700\nshifty=300\nskin=4\nmusicoff=0\nshiftlock=0\ndebugbutton=0\n");
}

TEST_F(TouchTest, EveryRebuildLeavesExactlyOneLiveKeyPerField) {
    start();
    auto all_live = [&](const std::vector<int>& ids) {
        for (int id : ids)
            if (!in().virtual_key_exists(id)) return false;
        return true;
    };
    auto none_live = [&](const std::vector<int>& ids) {
        for (int id : ids)
            if (in().virtual_key_exists(id)) return false;
        return true;
    };
    std::vector<int> before = play_keys();
    ASSERT_TRUE(all_live(before));

    // Escape rebuilds the keys; the dash key too, which the save does not remove itself.
    // (The pause menu, which would take the controls off, stays shut.)
    the_pause()->pausecooldown = 1e6;
    h.tap(kEscape);
    EXPECT_TRUE(none_live(before));
    EXPECT_TRUE(all_live(play_keys()));

    // A room change rebuilds them again: the old room's keys go first.
    before = play_keys();
    h.world().goto_room("touchroom2");
    h.step();
    EXPECT_TRUE(none_live(before));
    EXPECT_TRUE(all_live(play_keys()));
}

TEST_F(TouchTest, SavedFileMissingKeysReadZeroAndSkinAboveFourteenBecomesTwo) {
    // The file has a [CONFIG] section but few keys. That counts as a saved layout, so the absent
    // values become 0 and are not filled from the defaults.
    write_ini("[CONFIG]\nzx=100\nzy=200\nskin=15\nmusicoff=1\n");
    start();
    ASSERT_NE(ov, nullptr);
    EXPECT_EQ(ov->zx, 100);
    EXPECT_EQ(ov->zy, 200);
    // Loading keeps the 15 as written; the step below is what replaces it with 2.
    EXPECT_EQ(ov->skinselect, 15);
    for (Real v : {ov->xx, ov->xy, ov->cx, ov->cy, ov->joy_posx, ov->joy_posy, ov->button_scale,
                   ov->joy_scale, ov->blending, ov->shiftx, ov->shifty, ov->shiftlock,
                   ov->debugbutton})
        EXPECT_EQ(v, 0);
    // The start-up position is kept apart from zx, which the editor changes.
    EXPECT_EQ(ov->zxplace, 100);
    h.step();
    EXPECT_EQ(ov->skinselect, 2);
}

TEST_F(TouchTest, HandTypedLayoutValuesAreHeldToWhatTheEditorCanMake) {
    // A scale of 383 asked the software renderer for 2 GB every frame.
    write_ini("[CONFIG]\nzx=1e308\nzy=-1e308\nxx=-300\nxy=600\njoy_posx=-10\njoy_posy=539\n"
              "button_scale=383\njoy_scale=-2\nblending=7\nshiftx=959\nshifty=-240\nskin=1e300\n");
    start();
    ASSERT_NE(ov, nullptr);
    struct Case { const char* key; Real got; double want; };
    // Positions are held to -240..960 across and -240..540 down, scales to 0..8 and blending to
    // 0..1. Values already inside, such as -10, 539 and 959, must come through unchanged, so the
    // limits do not simply reset a layout.
    for (const Case& c : {Case{"zx", ov->zx, 960}, Case{"zy", ov->zy, -240}, Case{"xx", ov->xx, -240},
                          Case{"xy", ov->xy, 540}, Case{"joy_posx", ov->joy_posx, -10},
                          Case{"joy_posy", ov->joy_posy, 539}, Case{"button_scale", ov->button_scale, 8},
                          Case{"joy_scale", ov->joy_scale, 0}, Case{"blending", ov->blending, 1},
                          Case{"shiftx", ov->shiftx, 959}, Case{"shifty", ov->shifty, -240}})
        EXPECT_EQ(c.got, c.want) << c.key;
    EXPECT_LE(ov->skinselect, 1e9);
    // One step with the limited values must run through, including the skin number, which is still
    // far above 14 when the step begins.
    h.step();
}

TEST_F(TouchTest, SavedLayoutComesBackOnTheNextRun) {
    write_ini(
        "[CONFIG]\nzx=500\nzy=100\nxx=600\nxy=120\ncx=1\ncy=2\njoy_posx=300\njoy_posy=200\n"
        "button_scale=2\njoy_scale=2\nblending=0.5\nshiftx=700\nshifty=140\nskin=3\nmusicoff=0\n"
        "shiftlock=1\ndebugbutton=1\n");
    start();
    EXPECT_EQ(ov->joy_scale, 2);
    EXPECT_EQ(ov->skinselect, 3);
    // At scale 2 a button is 27 * 2 = 54 by 29 * 2 = 58. The far corner itself still counts as
    // inside, while 54.1 is outside.
    EXPECT_TRUE(held_at(500 + 54, 100 + 58, kZ));
    EXPECT_FALSE(held_at(500 + 54.1, 100 + 30, kZ));
    // The margin around the base scales too: 12 units at scale 2 are 24, so (276, 176) is the very
    // corner of the joystick region.
    EXPECT_TRUE(held_at(300 - 24, 200 - 24, kJoy));
    // 300 + 9 * 2 = 318, already in place before the first step.
    EXPECT_NEAR(ov->joy_center_x.v, 318, 1e-9);
}

TEST_F(TouchTest, EditorKeysStartAtTheStartUpLayoutThenFollowTheCurrentOne) {
    start();
    // As if moved in an earlier visit to the editor during this run.
    ov->zx = 300;
    ov->zy = 100;
    ov->joy_posx = 400;
    ov->joy_posy = 50;
    OptionsScreen* o = open_editor();
    h.step();
    EXPECT_EQ(o->touch_edit_mode, 2);
    // The play keys are gone but for the pause button.
    EXPECT_TRUE(in().virtual_key_exists(ov->virtual_key_c));
    for (int id : {ov->virtual_key_z, ov->virtual_key_x, ov->virtual_key_shift,
                   ov->virtual_key_joy, ov->virtual_key_up})
        EXPECT_FALSE(in().virtual_key_exists(id));
    // On the first editor step the keys lie at the start-up place (800, 390), although zx and zy
    // already say (300, 100).
    EXPECT_TRUE(held_at(801, 391, kEditZ));
    EXPECT_FALSE(held_at(301, 101, kEditZ));
    EXPECT_TRUE(held_at(681, 421, kEditX));
    EXPECT_TRUE(held_at(701, 301, kEditShift));
    EXPECT_TRUE(held_at(49, 313, kEditJoy));
    EXPECT_FALSE(held_at(8.5, 273, kEditJoy)) << "the editor key covers the base alone";

    // Four more steps make five in the editor, by which time the keys have been laid again from
    // the current fields.
    h.step(4);
    EXPECT_TRUE(held_at(301, 101, kEditZ));
    EXPECT_FALSE(held_at(801, 391, kEditZ));
    EXPECT_TRUE(held_at(401, 51, kEditJoy));
    EXPECT_EQ(o->touch_edit_frames, 1);
}

TEST_F(TouchTest, DraggingMovesTheTouchedControlUnderTheFinger) {
    start();
    open_editor();
    h.step();
    // Pointers to members let one loop read whichever pair of fields the control under test moves.
    struct Case {
        const char* control;
        double x, y;       // where the finger lands, on the control's editor key
        double tx, ty;     // where the finger then moves
        Real TouchOverlay::*fx;
        Real TouchOverlay::*fy;
        double grab_x, grab_y;  // finger's offset from the control's top-left
    };
    // The grab offsets come from the default scale: 19.5 * 3.3 - 16 = 48.35 and 18 * 3.3 - 16 =
    // 43.4 for a button, 29.5 * 3.3 - 16 = 81.35 both ways for the joystick.
    const Case cases[] = {
        {"jump", 810, 400, 850, 200, &TouchOverlay::zx, &TouchOverlay::zy, 19.5 * kScale - 16,
         18 * kScale - 16},
        {"attack", 690, 430, 400, 300, &TouchOverlay::xx, &TouchOverlay::xy, 19.5 * kScale - 16,
         18 * kScale - 16},
        {"dash", 710, 310, 600, 100, &TouchOverlay::shiftx, &TouchOverlay::shifty,
         19.5 * kScale - 16, 18 * kScale - 16},
        {"joystick", 60, 330, 300, 330, &TouchOverlay::joy_posx, &TouchOverlay::joy_posy,
         29.5 * kScale - 16, 29.5 * kScale - 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        touch(0, c.x, c.y);
        h.step();
        // The control jumps to the finger on the first step, wherever on the key it was touched:
        // jump touched at (810, 400) moves to (761.65, 356.6).
        EXPECT_NEAR((ov->*c.fx).v, c.x - c.grab_x, 1e-9);
        EXPECT_NEAR((ov->*c.fy).v, c.y - c.grab_y, 1e-9);
        // The key under the finger keeps up within five steps, so the drag goes on.
        for (int i = 0; i < 8; ++i) {
            // The way is cut into eight strides so the finger stays on the key. The longest
            // leftward stride of a button is attack's, (690 - 400) / 8 = 36.25, less than the
            // 48.35 between the finger and the key's left edge. One big leap would leave the key
            // behind and end the drag.
            touch(0, c.x + (c.tx - c.x) * (i + 1) / 8, c.y + (c.ty - c.y) * (i + 1) / 8);
            h.step(5);
        }
        EXPECT_NEAR((ov->*c.fx).v, c.tx - c.grab_x, 1e-9);
        EXPECT_NEAR((ov->*c.fy).v, c.ty - c.grab_y, 1e-9);
        lift(0);
        // Lets the keys catch up with the last position before the next control is touched.
        h.step(5);
    }
}

TEST_F(TouchTest, TouchingTwoControlsInTheEditorMovesNeither) {
    start();
    open_editor();
    h.step();
    touch(0, 810, 400);  // jump
    touch(1, 690, 430);  // attack
    // Several steps, because a drag would already show after one.
    h.step(3);
    EXPECT_EQ(ov->zx, 800);
    EXPECT_EQ(ov->zy, 390);
    EXPECT_EQ(ov->xx, 680);
    EXPECT_EQ(ov->xy, 420);
    // With attack released, the finger still resting on jump is the only one left, and the drag
    // starts on the very next step.
    lift(1);
    h.step();
    EXPECT_NE(ov->zx, 800);
}

TEST_F(TouchTest, EscapeLeavesTheEditorSavesAndRestoresThePlayKeys) {
    start();
    open_editor();
    h.step();
    touch(0, 810, 400);
    h.step();
    lift(0);
    h.step();
    const double zx = ov->zx.v, zy = ov->zy.v;
    ASSERT_NEAR(zx, 810 - (19.5 * kScale - 16), 1e-9);

    // Opened straight over play, the options hand back play, not a pause.
    the_pause()->pausecooldown = 1e6;
    h.hold({kEscape});
    h.step();
    h.release_all();
    EXPECT_EQ(the_options(), nullptr);
    EXPECT_EQ(ov->goback, 1);
    h.step();
    EXPECT_EQ(ov->goback, 0);
    EXPECT_EQ(ov->touch_edit_mode, 0);
    EXPECT_EQ(ov->isinoptions, 0);
    for (int id : edit_keys()) EXPECT_FALSE(in().virtual_key_exists(id));
    EXPECT_TRUE(held_at(zx + 1, zy + 1, kZ));
    EXPECT_FALSE(held_at(880, 480, kZ)) << "inside the old place only";
    EXPECT_FALSE(held_at(zx + 1, zy + 1, kEditZ));
    EXPECT_TRUE(held_at(701, 301, kShift));
    EXPECT_NE(ini_text().find("zx=" + platform::format_real(zx) + "\n"), std::string::npos);

    // The knob follows the finger again.
    touch(0, 200, 350);
    h.step();
    EXPECT_NEAR(ov->joy_center_x.v, 200 - 21 * kScale, 1e-9);
}

TEST_F(TouchTest, DrawingPressedFramesTheReversedPauseButtonAndTheEditorRedraw) {
    start();
    h.step();
    auto rec = gui_pass();
    ASSERT_EQ(rec.quads.size(), 6u);
    const auto* z = quad_at(rec, 800, 390);
    const auto* esc = quad_at(rec, 4, 4);
    ASSERT_TRUE(z && esc);
    EXPECT_EQ(frame_of(*z, "spr_z_button"), 0);
    EXPECT_EQ(frame_of(*esc, "spr_c_button"), 1) << "lit at rest";
    EXPECT_DOUBLE_EQ(esc->xscale, 2);
    EXPECT_DOUBLE_EQ(z->xscale, kScale);
    EXPECT_DOUBLE_EQ(z->alpha, 0.3);

    // A keyboard press shows on the buttons just the same (the pause menu,
    // which would take them off, stays shut).
    the_pause()->pausecooldown = 1e6;
    h.hold({kZ, kEscape});
    h.step();
    rec = gui_pass();
    EXPECT_EQ(frame_of(*quad_at(rec, 800, 390), "spr_z_button"), 1);
    EXPECT_EQ(frame_of(*quad_at(rec, 4, 4), "spr_c_button"), 0);
    h.release_all();
    h.step(2);

    OptionsScreen* o = open_editor();
    h.step();
    rec = gui_pass();
    // Six controls, the backdrop, then five red redraws (not the pause button).
    ASSERT_EQ(rec.quads.size(), 12u);
    EXPECT_DOUBLE_EQ(rec.quads[6].alpha, 0.5);
    EXPECT_EQ(rec.quads[6].sw, 960);
    for (size_t i = 7; i < 12; ++i) {
        EXPECT_EQ(rec.quads[i].color, 255u);
        EXPECT_DOUBLE_EQ(rec.quads[i].alpha, 0.3);
        EXPECT_FALSE(rec.quads[i].x == 4 && rec.quads[i].y == 4);
    }
    (void)o;
}

// The options screen draws the credits itself, so they show with on-screen
// controls and without (a desktop has none).
TEST_F(TouchTest, CreditsPictureOnlyWhileTheCreditsFadeInWithOrWithoutControls) {
    for (bool controls : {true, false}) {
        SCOPED_TRACE(controls ? "with controls" : "without controls");
        test::Harness fresh;
        fresh.add_ascii_room("touchroom", {"..........", "A.........", "##########"});
        fresh.start("touchroom");
        if (!controls) fresh.world().remove_all(kTouchOverlay);
        fresh.world().spawn(kOptions, 0, 0, -6);
        fresh.step();
        OptionsScreen* o = the_options();
        ASSERT_NE(o, nullptr);
        auto pass = [&] {
            RecordingRenderer rec;
            Draw& d = fresh.world().draw();
            d.set_renderer(&rec);
            d.begin_gui();
            o->on_draw_gui();
            if (TouchOverlay* t = the_touch_overlay()) t->on_draw_gui();
            d.set_renderer(&fresh.platform().renderer());
            return rec;
        };
        auto credits_quad = [&](const RecordingRenderer& r) { return quad_at(r, 100, 100); };
        EXPECT_EQ(credits_quad(pass()), nullptr);

        o->credits = 1;
        o->alphac = 0.4;
        auto rec = pass();
        const auto* pic = credits_quad(rec);
        ASSERT_NE(pic, nullptr);
        EXPECT_EQ(pic->sw, 760);
        EXPECT_DOUBLE_EQ(pic->alpha, 0.4);

        o->credits = 2;
        EXPECT_EQ(credits_quad(pass()), nullptr);
    }
}

// The harness reports no touch screen, so these hold on every system: a
// Windows machine with mouse and keyboard gets no controls over the game.
TEST(TouchPlatformTest, OverlayRemovesItselfWithoutATouchScreenOrNativeTouch) {
    test::Harness h;
    // The harness has turned the controls on in its constructor, so this must come after it and
    // before the start.
    set_touch_controls_forced(false);
    h.add_ascii_room("r", {"....", "####"});
    h.start("r");
    h.step();
    EXPECT_EQ(the_touch_overlay(), nullptr);
    // The places of the default jump and pause buttons are pressed, to show that no invisible key
    // is left behind.
    h.input().set_pointer(0, true, 840, 430);
    EXPECT_FALSE(h.input().key_down(kZ));
    h.input().set_pointer(0, true, 20, 20);
    EXPECT_FALSE(h.input().key_down(kEscape));
}

TEST(TouchPlatformTest, LosingThePlatformLaterRemovesTheOverlayAndItsKeys) {
    test::Harness h;
    h.add_ascii_room("r", {"....", "####"});
    h.start("r");
    ASSERT_NE(the_touch_overlay(), nullptr);
    set_touch_controls_forced(false);
    // The overlay was there after the start, so the wish for it is checked again on each step and
    // not only when it is created.
    h.step();
    EXPECT_EQ(the_touch_overlay(), nullptr);
    h.input().set_pointer(0, true, 840, 430);
    EXPECT_FALSE(h.input().key_down(kZ));
}

TEST(TouchPlatformTest, LayoutFileSwitchTurnsTheOverlayOnWithTheDefaultLayout) {
    test::Harness h;
    set_touch_controls_forced(false);
    // Written before the start, when the file is read. It has no [CONFIG] section, so the built-in
    // layout applies, unlike a file whose [CONFIG] merely lacks some keys.
    std::ofstream(touch_ini_path(), std::ios::binary) << "[PLATFORM]\ntouch_controls=1\n";
    h.add_ascii_room("r", {"....", "####"});
    h.start("r");
    TouchOverlay* ov = the_touch_overlay();
    ASSERT_NE(ov, nullptr);
    EXPECT_EQ(ov->zx, 800);
    EXPECT_EQ(ov->button_scale, 3.3);
    h.input().set_pointer(0, true, 840, 430);
    EXPECT_TRUE(h.input().key_down(kZ));
}

TEST(TouchPlatformTest, OverlayWantsANativeTouchScreenOrBeingForcedOn) {
    struct Case {
        bool native, device, forced, shown;
    };
    // Forcing wins on its own; otherwise both a native touch platform and a reported touch screen
    // are needed, and either one alone is not enough.
    for (const Case c : {Case{false, false, false, false}, Case{false, true, false, false},
                         Case{true, false, false, false}, Case{true, true, false, true},
                         Case{false, false, true, true}, Case{true, false, true, true}}) {
        EXPECT_EQ(touch_overlay_wanted(c.native, c.device, c.forced), c.shown)
            << "native " << c.native << ", touch screen " << c.device << ", forced " << c.forced;
    }
}

TEST(TouchPlatformTest, AReportedTouchScreenKeepsTheOverlayWhereTouchIsNative) {
    test::Harness h;
    set_touch_controls_forced(false);
    h.input().set_touch_device(true);
    h.add_ascii_room("r", {"....", "####"});
    h.start("r");
    h.step();
    // The expected result depends on the system the test is built for: the overlay stays where
    // touch is native and is removed elsewhere, even though a touch screen is reported.
    EXPECT_EQ(the_touch_overlay() != nullptr, touch_native_platform());
    h.input().set_pointer(0, true, 840, 430);
    EXPECT_EQ(h.input().key_down(kZ), touch_native_platform());
}

TEST(TouchJournalTest, TouchTokensHoldPointersForTheirLinesOnly) {
    Journal j;
    std::string err;
    ASSERT_TRUE(j.parse("2 t0@120.5,400+jump\n1 t3@-4,7\n1 -\n", err)) << err;
    platform::InputState in;
    struct Want {
        bool p0, p3;
    };
    // One entry per step. The leading number of a journal line is its length in steps, so the
    // three lines last 2 + 1 + 1 = 4, and the fifth entry checks that nothing is held after the
    // journal ends.
    const Want want[] = {{true, false}, {true, false}, {false, true}, {false, false},
                         {false, false}};
    for (const Want& w : want) {
        // Each turn opens a new input step before the journal feeds it, the order in which a
        // pointer from the previous line gets released.
        in.begin_step();
        j.feed(in);
        EXPECT_EQ(in.pointer(0).down, w.p0);
        EXPECT_EQ(in.pointer(3).down, w.p3);
    }
    // A lifted pointer keeps its last position; only its down flag is cleared.
    EXPECT_DOUBLE_EQ(in.pointer(0).x, 120.5);
    EXPECT_DOUBLE_EQ(in.pointer(0).y, 400);
    EXPECT_DOUBLE_EQ(in.pointer(3).x, -4);

    // In turn: a pointer number above the highest, 4; a missing y; a coordinate that is no number;
    // no pointer number; and one coordinate too many.
    for (const char* bad : {"1 t5@1,2\n", "1 t0@1\n", "1 t0@x,2\n", "1 t@1,2\n", "1 t0@1,2,3\n"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(j.parse(bad, err));
    }
}

// A script can say that the window lost the focus: in those steps only, and
// the recorder writes it back the same way.
TEST(TouchJournalTest, BlurTokensLoseTheFocusInTheirStepsOnly) {
    Journal j;
    std::string err;
    ASSERT_TRUE(j.parse("1 -\n2 blur+right\n1 -\n", err)) << err;
    platform::InputState in;
    JournalRecorder rec;
    for (bool want : {false, true, true, false}) {
        in.begin_step();
        j.feed(in);
        EXPECT_EQ(in.focus_lost(), want);
        rec.capture(in);
    }
    EXPECT_NE(rec.text().find("blur"), std::string::npos);
    EXPECT_FALSE(j.parse("1 blurry\n", err));
}

// The pad's B leaves the layout editor as the pause button does: the layout
// is saved and the play keys come back.
TEST_F(TouchTest, ThePadsBLeavesTheEditorAndSavesTheLayout) {
    start();
    the_pause()->pausecooldown = 1e6;  // opened straight over play
    open_editor();
    h.step();
    h.pad_button(platform::pad::kFace2, true);
    h.step();
    h.pad_button(platform::pad::kFace2, false);
    EXPECT_EQ(the_options(), nullptr);
    h.step();
    EXPECT_EQ(ov->touch_edit_mode, 0);
    EXPECT_TRUE(platform::file_exists(touch_ini_path()));
    EXPECT_TRUE(held_at(801, 391, kZ));
}

}  // namespace
}  // namespace vt
