// Spikes: a placed hazard stretched over whole 32-pixel cells. Touching one
// from any side hurts, even without overlapping it.
#pragma once

#include "engine/entity.h"

namespace vt {

VT_KIND(kSpike, "spike");

class Spike : public Entity {
public:
    void on_create() override;
    void on_step() override;
    void on_collision(Entity& other) override;
    void on_draw() override;
};

}  // namespace vt
