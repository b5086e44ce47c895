// Doors: entered by holding up in front of them; the room changes 30 steps
// later while two fade-outs cover the screen.
#pragma once

#include <string>

#include "engine/entity.h"

namespace vt {

class Door : public Entity {
public:
    std::string targetRoom = "Init";
    std::string targetDoor = "A";

    void on_create() override;
    void on_collision(Entity& other) override;
    void on_alarm(int n) override;
    bool set_property(const std::string& name, const PropValue& v) override;
    void trace_extra(std::vector<std::pair<std::string, std::string>>& out) const override;
};

}  // namespace vt
