// Numbers of the player's moves and controls that more than one rule uses,
// named once.
#pragma once

#include "engine/real.h"
#include "world/defaults.h"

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

// Drawing: the player's depth, and the footstep and sprint clouds' (drawn
// just in front of it, 8 pixels below its origin), the slam's shock ring's.
inline constexpr double kPlayerDepth = -6;
inline constexpr double kCloudDepth = -3;
inline constexpr Real kCloudDrop = 8;
inline constexpr double kSlamRingDepth = -7;

}  // namespace vt
