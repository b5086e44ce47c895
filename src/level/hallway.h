// Hallways: walk-through exits at a room's edge. The player is held where it
// first touched the hallway and the room changes 18 steps later.
#pragma once

#include <string>

#include "level/exit.h"

namespace vt {

VT_KIND(kHallway, "hallway");

class Hallway : public Exit {
public:
    bool savedpos = false;
    Real savedx = 0, savedy = 0;

    void on_collision(Entity& other) override;
};

}  // namespace vt
