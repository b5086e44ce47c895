// The climbable kinds.
#pragma once

#include "engine/entity.h"

namespace vt {

VT_KIND(kLadder, "ladder");
VT_KIND(kStairs, "stairs");

}  // namespace vt
