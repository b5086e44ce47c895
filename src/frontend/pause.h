// The pause menu: one persistent controller of kind `pause`. Its `pause` field
// tells the rest of the game whether play is frozen.
#pragma once

#include "engine/entity.h"
#include "engine/real.h"

namespace vt {

class Pause : public Entity {
public:
    Real pause = 0;  // 1 while paused
    Real select = 0;  // highlighted entry, 0 to 4
    Real opt1y = 640, opt2y = 640, opt3y = 640, opt4y = 640, opt5y = 640;
    Real selectable = 0;
    Real bgalpha = 0;
    Real pausecooldown = 0;
    Real bgx = 0, bgy = 0;

    void on_draw() override {}
};

// The pause menu, or nullptr.
Pause* the_pause();

}  // namespace vt
