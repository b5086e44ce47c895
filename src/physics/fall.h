// The fall step of things that fly without collision (debris, stars, gibs,
// corpses, the bounced chair): gravity up to a cap, then the move.
#pragma once

#include "engine/real.h"

namespace vt {

inline constexpr double kFallCap = 20;

inline void fall_step(Real& x, Real& y, Real hsp, Real& vsp, Real grav) {
    if (vsp < kFallCap) vsp += grav;
    x += hsp;
    y += sign(vsp);
    y += vsp;
}

}  // namespace vt
