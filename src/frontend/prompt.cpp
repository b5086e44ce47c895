/*
 * Turns a game action into the words a screen prints, for whichever device is in use. input_in_use
 * picks the device kind, and action_name then takes one of three paths: the bound key code through
 * keyname, the bound pad code through padname, or the fixed name of an on-screen control. The hint
 * and prompt builders wrap that name in brackets or a sentence. Bindings and device are read from
 * run() and world() at each call, so text built after a change shows the new state.
 */
#include "frontend/prompt.h"

#include "engine/world.h"
#include "frontend/keyname.h"
#include "platform/input.h"
#include "touch/touch_overlay.h"
#include "world/runstate.h"

namespace vt {

InputKind input_in_use() {
    const platform::InputState& in = world().input();
    const bool touch_controls = world().exists(kTouchOverlay);
    switch (in.last_device()) {
        case platform::Device::Pad: return InputKind::Pad;
        // Without the overlay a touch is reported as the keyboard, even if a pad is connected.
        case platform::Device::Touch: return touch_controls ? InputKind::Touch : InputKind::Keyboard;
        case platform::Device::Keyboard: return InputKind::Keyboard;
        // Leaves the switch instead of returning, so that the guess below decides while no device
        // has been used.
        case platform::Device::None: break;
    }
    if (touch_controls) return InputKind::Touch;
    return in.pad_connected() ? InputKind::Pad : InputKind::Keyboard;
}

// A code with no case comes back as its number, so an unlisted button still gives the prompt some
// text.
std::string padname(int code) {
    namespace pad = platform::pad;
    switch (code) {
        case -1: return "PRESS";
        case pad::kFace1: return "A";
        case pad::kFace2: return "B";
        case pad::kFace3: return "X";
        case pad::kFace4: return "Y";
        case pad::kShoulderL: return "LB";
        case pad::kShoulderR: return "RB";
        case pad::kTriggerL: return "LT";
        case pad::kTriggerR: return "RT";
        case pad::kSelect: return "BACK";
        case pad::kStart: return "START";
        case pad::kStickL: return "LS";
        case pad::kStickR: return "RS";
        case pad::kPadUp: return "DPAD UP";
        case pad::kPadDown: return "DPAD DOWN";
        case pad::kPadLeft: return "DPAD LEFT";
        case pad::kPadRight: return "DPAD RIGHT";
        default: return std::to_string(code);
    }
}

namespace {

// The -1 is reached only by a value outside the enum. A new action needs a case here, in button_of
// and in control_of.
int key_of(Action a) {
    const RunState& r = run();
    switch (a) {
        case Action::Up: return r.key_up;
        case Action::Down: return r.key_down;
        case Action::Left: return r.key_left;
        case Action::Right: return r.key_right;
        case Action::Jump: return r.key_jump;
        case Action::Attack: return r.key_attack;
        case Action::Dash: return r.key_dash;
        case Action::Start: return r.key_start;
    }
    return -1;
}

// Reads the fields ending in C, which settings_load fills from the pad section. The fallback -1
// becomes "PRESS" in padname.
int button_of(Action a) {
    const RunState& r = run();
    switch (a) {
        case Action::Up: return r.key_upC;
        case Action::Down: return r.key_downC;
        case Action::Left: return r.key_leftC;
        case Action::Right: return r.key_rightC;
        case Action::Jump: return r.key_jumpC;
        case Action::Attack: return r.key_attackC;
        case Action::Dash: return r.key_dashC;
        case Action::Start: return r.key_startC;
    }
    return -1;
}

// These names are fixed, because touch controls have no binding to look up.
const char* control_of(Action a) {
    switch (a) {
        case Action::Up: return "UP";
        case Action::Down: return "DOWN";
        case Action::Left: return "LEFT";
        case Action::Right: return "RIGHT";
        case Action::Jump: return "JUMP";
        case Action::Attack: return "ATTACK";
        case Action::Dash: return "DASH";
        case Action::Start: return "PAUSE";
    }
    return "";
}

}  // namespace

std::string action_name(Action a, InputKind k) {
    switch (k) {
        case InputKind::Pad: return padname(button_of(a));
        case InputKind::Touch: return control_of(a);
        // The keyboard breaks out to the last line, which also gives a value outside the enum a
        // result.
        case InputKind::Keyboard: break;
    }
    return keyname(key_of(a));
}

std::string action_name(Action a) { return action_name(a, input_in_use()); }

std::string action_hint(Action a) { return "[" + action_name(a) + "]"; }

std::string press_prompt(Action a, const std::string& what) {
    // The device is asked for once and handed on, so the sentence and the button name in it agree.
    const InputKind k = input_in_use();
    if (k == InputKind::Touch) return "Tap " + what;
    return "Press [" + action_name(a, k) + "] " + what;
}

}  // namespace vt
