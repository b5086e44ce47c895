// The values a fresh run and a fresh settings file start from: the health,
// the key codes the game names and the default bindings.
#pragma once

#include "engine/real.h"
#include "platform/input.h"

namespace vt {

// Health of a fresh run; a pickup heals up to it.
inline constexpr Real kFullHealth = 8;

// Keyboard codes the game names (the Windows virtual-key numbering, fixed on
// every machine).
namespace key {
inline constexpr int kShift = 16;
inline constexpr int kEscape = 27;
inline constexpr int kLeft = 37;
inline constexpr int kUp = 38;
inline constexpr int kRight = 39;
inline constexpr int kDown = 40;
inline constexpr int kA = 65;
inline constexpr int kC = 67;
inline constexpr int kD = 68;
inline constexpr int kE = 69;
inline constexpr int kQ = 81;
inline constexpr int kR = 82;
inline constexpr int kS = 83;
inline constexpr int kT = 84;
inline constexpr int kW = 87;
inline constexpr int kX = 88;
inline constexpr int kZ = 90;
}  // namespace key

// The bindings of a fresh settings file: keyboard, then gamepad.
namespace binding {
inline constexpr int kUp = key::kUp, kDown = key::kDown, kLeft = key::kLeft, kRight = key::kRight;
inline constexpr int kJump = key::kZ, kAttack = key::kX, kDash = key::kShift, kShoot = key::kC;
inline constexpr int kStart = key::kEscape;
inline constexpr int kUp2 = key::kW, kDown2 = key::kS, kLeft2 = key::kA, kRight2 = key::kD;
inline constexpr int kJump2 = key::kQ, kAttack2 = key::kT, kDash2 = key::kR, kShoot2 = key::kE;
inline constexpr int kUpPad = platform::pad::kPadUp, kDownPad = platform::pad::kPadDown;
inline constexpr int kLeftPad = platform::pad::kPadLeft, kRightPad = platform::pad::kPadRight;
inline constexpr int kJumpPad = platform::pad::kFace1, kAttackPad = platform::pad::kFace3;
inline constexpr int kDashPad = platform::pad::kShoulderR, kShootPad = platform::pad::kFace2;
inline constexpr int kStartPad = platform::pad::kStart;
}  // namespace binding

}  // namespace vt
