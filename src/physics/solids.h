// The solid kinds, which the collision routines and anything that stands,
// breaks or slides on them name.
#pragma once

#include "engine/entity.h"

namespace vt {

VT_KIND(kWall, "wall");
VT_KIND(kPlatform, "platform");
VT_KIND(kSlope, "slope");
VT_KIND(kMonsterWall, "monsterwall");
VT_KIND(kMonsterPlatform, "monsterplatform");
VT_KIND(kMonsterSlope, "monsterslope");

}  // namespace vt
