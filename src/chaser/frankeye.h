// The butcher's watching eye: decoration that turns toward the player.
#pragma once

#include "engine/entity.h"

namespace vt {

class FrankEye : public Entity {
public:
    void on_step() override;
};

}  // namespace vt
