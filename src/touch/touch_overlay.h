// The on-screen touch controls: one persistent controller of kind
// `touch_overlay` that lives for the whole run.
//
// It lays virtual keys over the canvas that press the keyboard codes bound
// to jump, attack, dash, pause and the four directions, so the player is
// driven by the same input as from a keyboard; it draws the joystick and the buttons, moves the
// knob under the finger, and hosts the layout editor that the options screen
// opens. The layout lives in "touch.ini" in the game's data folder.
#pragma once

#include <array>
#include <string>

#include "engine/entity.h"
#include "engine/real.h"
#include "player/tuning.h"

namespace vt {

VT_KIND(kTouchOverlay, "touch_overlay");

// Key codes the overlay presses or watches.
namespace touch_code {
inline constexpr int kJump = key::kZ;
inline constexpr int kAttack = key::kX;
inline constexpr int kDash = key::kShift;
inline constexpr int kPauseKey = key::kEscape;
inline constexpr int kLeft = key::kLeft;
inline constexpr int kUp = key::kUp;
inline constexpr int kRight = key::kRight;
inline constexpr int kDown = key::kDown;
inline constexpr int kJoystick = 126;  // only says that the joystick is touched
// The editor's drag flags: the numeric keypad's 0 to 4.
inline constexpr int kEditJump = 96;
inline constexpr int kEditAttack = 97;
inline constexpr int kEditSpare = 98;  // the spare position; no key presses it
inline constexpr int kEditDash = 99;
inline constexpr int kEditJoystick = 100;
}  // namespace touch_code

class TouchOverlay : public Entity {
public:
    // ---- layout, saved in "touch.ini" ----
    Real zx = 800, zy = 390;          // jump button
    Real xx = 680, xy = 420;          // attack button
    Real shiftx = 700, shifty = 300;  // dash button
    Real cx = 820, cy = 280;          // spare position: kept, no button stands there
    Real joy_posx = 48, joy_posy = 312.5;
    Real button_scale = 3.3;
    Real joy_scale = 3.3;
    Real blending = 0.3;
    Real skinselect = 4;
    Real shiftlock = 0;
    Real debugbutton = 0;

    // ---- fixed and derived ----
    Real escx = 4, escy = 4;  // pause button, never moved
    Real joy_size = 19.675;   // depth of an arrow band inside the base
    Real back_size = 12;      // margin around the base
    Real joy_center_x = 0, joy_center_y = 0;  // top-left of the drawn knob
    Real zxplace = 0, zyplace = 0, xxplace = 0, xyplace = 0;
    Real shiftxplace = 0, shiftyplace = 0, joy_posxplace = 0, joy_posyplace = 0;
    Real goback = 0;
    Real isinoptions = 0;
    Real touch_edit_mode = 0;

    // ---- virtual keys (ids; 0 when none) ----
    int virtual_key_z = 0, virtual_key_x = 0, virtual_key_c = 0, virtual_key_shift = 0;
    int virtual_key_up = 0, virtual_key_right = 0, virtual_key_left = 0, virtual_key_down = 0;
    int virtual_key_joy = 0;
    int virtual_key_zedit = 0, virtual_key_xedit = 0, virtual_key_shiftedit = 0,
        virtual_key_joyedit = 0;

    void on_create() override;
    void on_room_start() override;
    void on_step() override;
    void on_cleanup() override;
    void on_draw() override {}
    void on_draw_gui() override;

    // Creates the nine play-mode keys from the current layout. Every key the
    // overlay holds goes first, editor keys included, so each key field names
    // exactly one live key however often this runs.
    void add_touch_keys();
    // Writes the layout to "touch.ini".
    void save_layout() const;
    // True while a menu is up and the play controls are off.
    bool hidden() const { return hidden_; }

private:
    void load_layout();
    void move_knob();
    void leave_editor();
    void run_editor();
    void add_edit_keys(Real zx0, Real zy0, Real xx0, Real xy0, Real shiftx0, Real shifty0,
                       Real joyx0, Real joyy0);
    void remove_edit_keys();
    void remove_play_keys(bool keep_pause, bool keep_dash);
    void draw_controls(int color, Real alpha) const;
    bool supported() const;

    bool menu_up() const;
    void follow_menus();
    static constexpr int kBoundKeys = 8;
    static std::array<int, kBoundKeys> bound_codes();

    // Set by the layout file's own switch (see touch_controls_forced).
    bool forced_by_file_ = false;
    // The play keys are off while a menu is up (see menu_up).
    bool hidden_ = false;
    // The codes the play keys press: the bindings when they were made.
    std::array<int, kBoundKeys> built_codes_{};
};

// Path of the layout file in the game's data folder.
std::string touch_ini_path();

// The overlay belongs on Windows, iOS and Android. Elsewhere it removes
// itself, unless forced on: by --touch-controls (for touch screens on other
// systems, and for driving it from tests and scripts) or by "touch.ini"'s
// [PLATFORM] touch_controls = 1.
bool touch_native_platform();
// Even there the joystick and buttons would only cover the game of a player
// with a mouse and keyboard, so the overlay (and its keys) also needs a touch
// screen that the system reports; being forced on needs neither.
bool touch_overlay_wanted(bool native_platform, bool touch_device, bool forced);
void set_touch_controls_forced(bool on);
bool touch_controls_forced();

// The overlay, or nullptr.
TouchOverlay* the_touch_overlay();

}  // namespace vt
