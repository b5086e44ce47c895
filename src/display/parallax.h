// The parallax scroller: shifts the room's background layers against the
// view so that distant layers scroll more slowly than the world. Layers are
// found by name; a room without one of them simply has fewer layers.
#pragma once

#include "engine/entity.h"

namespace vt {

VT_KIND(kParallax, "parallax");

class Parallax : public Entity {
public:
    void on_step() override;
    void on_draw() override {}
};

// Sets every known layer's offset from the view's top-left corner.
void parallax_layers(Real vx, Real vy);

}  // namespace vt
