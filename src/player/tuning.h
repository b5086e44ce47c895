// Numbers of the player's moves and controls that more than one rule uses,
// named once.
#pragma once

#include "engine/real.h"
#include "platform/input.h"

namespace vt {

// ---- The player's tunables, by move (speeds in pixels per step) ----
// A number only one rule states stays where that rule is written.

// Falling: the player's own gravity in every state but the wall jump's and
// the body slam's fall.
inline constexpr Real kGravity = 0.5;

// Walking: the top speed on foot, which a sprint also starts from and a hurt
// or a jump off a ladder keeps.
inline constexpr Real kWalkTopSpeed = 4;
// Crouch-walking's top speed, and what a crouch keeps of a walk.
inline constexpr Real kCrouchSpeed = 3;
// Above a run's speed, speed on foot decays and a sprint leaves a trail; a
// sprint turned round and a wall jump's take-off leave at it.
inline constexpr Real kRunSpeed = 6;
// The walk's frames per step: crawling, striding, at full pace.
inline constexpr Real kWalkFramesSlow = 0.1;
inline constexpr Real kWalkFramesStride = 0.2;
inline constexpr Real kWalkFramesFull = 0.275;
// Most states' frames per step.
inline constexpr Real kFrames = 0.25;

// Jumping: take-off speed of every jump from the ground, out of a slap, out
// of the sprint, and the hop of the death animation.
inline constexpr Real kJumpSpeed = -11;
// The hop off a ladder, jumped or run off its end.
inline constexpr Real kLadderHop = -5;

// Sprinting: its top speed, and the speed it gains or sheds per step on the
// ground on the way there.
inline constexpr Real kSprintTopSpeed = 10;
inline constexpr Real kSprintAccel = 0.4;

// Wall clinging: steps of sliding before a wall jump may start.
inline constexpr Real kWallJumpDelay = 5;

// Hurt: steps of invulnerability after the knock-back ends.
inline constexpr Real kInvulnerableSteps = 80;
// Health of a fresh run; a pickup heals up to it.
inline constexpr Real kFullHealth = 8;

// Drawing: the player's depth, and the footstep and sprint clouds' (drawn
// just in front of it, 8 pixels below its origin), the slam's shock ring's.
inline constexpr double kPlayerDepth = -6;
inline constexpr double kCloudDepth = -3;
inline constexpr Real kCloudDrop = 8;
inline constexpr double kSlamRingDepth = -7;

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
