// Hallways: walk-through exits at a room's edge. The player is held where it
// first touched the hallway and the room changes 18 steps later.
#pragma once

#include <string>

#include "engine/entity.h"

namespace vt {

class Hallway : public Entity {
public:
    std::string targetRoom = "Init";
    std::string targetDoor = "A";
    bool savedpos = false;
    Real savedx = 0, savedy = 0;

    void on_collision(Entity& other) override;
    void on_alarm(int n) override;
    bool set_property(const std::string& name, const PropValue& v) override;
    void trace_extra(std::vector<std::pair<std::string, std::string>>& out) const override;
};

}  // namespace vt
