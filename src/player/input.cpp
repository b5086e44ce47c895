// Input sampling: the keyboard and gamepad 0 through the run's bindings.
#include "player/input.h"

#include "engine/world.h"
#include "platform/input.h"
#include "world/runstate.h"

namespace vt {

namespace {

// Stick pushes inside this magnitude read as centred.
constexpr double kStickDeadzone = 0.4;
// Beyond this the stick counts as pushed for the press flags.
constexpr double kStickPress = 0.5;

Real flag(bool on, Real value = 1) { return on ? value : Real(0); }

}  // namespace

void getinput(InputFlags& f) {
    platform::InputState& in = world().input();
    in.set_axis_deadzone(kStickDeadzone);
    const RunState& r = run();

    // Without a pad connected the pad terms read released and centred.
    const Real h = in.pad_axis(platform::pad::kAxisLH);
    const Real v = in.pad_axis(platform::pad::kAxisLV);
    const bool fresh_push = !f.stick_pressed;

    f.key_up = flag(in.key_down(r.key_up) || in.pad_down(r.key_upC) || v < 0);
    // The menus also want the pad's part of the up and down presses alone.
    f.pad_up2 = in.pad_pressed(r.key_upC) || (v < -kStickPress && fresh_push);
    f.pad_down2 = in.pad_pressed(r.key_downC) || (v > kStickPress && fresh_push);
    f.key_up2 = flag(in.key_pressed(r.key_up) || f.pad_up2);
    f.key_down = flag(in.key_down(r.key_down) || in.pad_down(r.key_downC) || v > 0);
    f.key_down2 = flag(in.key_pressed(r.key_down) || f.pad_down2);
    f.key_left = flag(in.key_down(r.key_left) || in.pad_down(r.key_leftC) || h < 0, -1);
    f.key_left2 = flag(in.key_pressed(r.key_left) || in.pad_pressed(r.key_leftC) ||
                           (h < -kStickPress && fresh_push),
                       -1);
    f.key_right = flag(in.key_down(r.key_right) || in.pad_down(r.key_rightC) || h > 0);
    f.key_right2 = flag(in.key_pressed(r.key_right) || in.pad_pressed(r.key_rightC) ||
                        (h > kStickPress && fresh_push));
    f.key_jump = flag(in.key_pressed(r.key_jump) || in.pad_pressed(r.key_jumpC));
    f.key_jump2 = flag(in.key_down(r.key_jump) || in.pad_down(r.key_jumpC));
    f.key_dash = flag(in.key_down(r.key_dash) || in.pad_down(r.key_dashC));
    f.key_attack = flag(in.key_pressed(r.key_attack) || in.pad_pressed(r.key_attackC));
    f.key_attack2 = flag(in.key_down(r.key_attack) || in.pad_down(r.key_attackC));
    // The pad's start button counts while held, the keyboard's once per press.
    f.key_start = flag(in.key_pressed(r.key_start) || in.pad_down(r.key_startC));

    f.start_pressed = in.key_pressed(r.key_start) || in.pad_pressed(r.key_startC);
    // B goes back unless the player gave it a move of its own.
    constexpr int kBack = platform::pad::kFace2;
    f.pad_back = in.pad_pressed(kBack) && r.key_jumpC != kBack && r.key_attackC != kBack &&
                 r.key_dashC != kBack;

    f.stick_pressed = h > kStickPress || h < -kStickPress || v > kStickPress || v < -kStickPress;
}

}  // namespace vt
