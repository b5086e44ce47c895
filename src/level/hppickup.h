// The health pickup: one point of health, up to 8, and a rising "+1".
#pragma once

#include "engine/entity.h"

namespace vt {

VT_KIND(kHpPickup, "hppickup");

class HpPickup : public Entity {
public:
    void on_collision(Entity& other) override;
    void on_destroy() override;
    void on_room_start() override;
};

}  // namespace vt
