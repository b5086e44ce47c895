// The butcher's watching eye: decoration that turns toward the player.
#pragma once

#include "engine/entity.h"

namespace vt {

VT_KIND(kFrankEye, "frankeye");

class FrankEye : public Entity {
public:
    void on_step() override;
};

}  // namespace vt
