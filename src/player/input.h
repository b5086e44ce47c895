// Input sampling: keyboard and gamepad 0 into a fixed set of flags.
#pragma once

#include "engine/real.h"

namespace vt {

// Every caller of getinput keeps its own copy of these flags.
struct InputFlags {
    Real key_up = 0, key_up2 = 0;
    Real key_down = 0, key_down2 = 0;
    Real key_left = 0, key_left2 = 0;    // -1 or 0
    Real key_right = 0, key_right2 = 0;
    Real key_jump = 0, key_jump2 = 0;    // pressed, held
    Real key_dash = 0;                   // held
    Real key_attack = 0, key_attack2 = 0;  // pressed, held
    Real key_start = 0;
    bool stick_pressed = false;
    // Beyond the flags above, for the menus: up and down pressed on the pad
    // alone (its buttons or the stick), and the pause key or the pad's Start
    // pressed this step; the pad's B pressed, the pad's way back.
    bool pad_up2 = false, pad_down2 = false;
    bool start_pressed = false;
    bool pad_back = false;
};

// Samples the current input into `f` using the run-state bindings.
void getinput(InputFlags& f);

}  // namespace vt
