// The ghost of the best run: a translucent cook walking the personal best's
// path, drawn only in the room the best run was in at this step of the clock.
// It is drawn and nothing else: no collision, no sound, no effect on a thing.
#pragma once

namespace vt {

class Speedrun;

inline constexpr double kGhostAlpha = 0.45;
inline constexpr int kGhostTint = 0xFFD8A0;  // a pale blue

// The world pass: nothing unless the timer shows and the ghost is switched on.
void draw_ghost(const Speedrun& s);

}  // namespace vt
