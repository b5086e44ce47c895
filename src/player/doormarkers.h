// The arrival markers' kinds, one per door letter.
#pragma once

#include "engine/entity.h"

namespace vt {

VT_KIND(kDoorA, "doorA");
VT_KIND(kDoorB, "doorB");
VT_KIND(kDoorC, "doorC");
VT_KIND(kDoorD, "doorD");
VT_KIND(kDoorF, "doorF");

}  // namespace vt
