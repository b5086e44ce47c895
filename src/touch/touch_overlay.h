// The on-screen touch controls: one persistent controller of kind
// `touch_overlay` that lives for the whole run.
#pragma once

#include "engine/entity.h"

namespace vt {

class TouchOverlay : public Entity {
public:
    void on_draw() override {}
};

}  // namespace vt
