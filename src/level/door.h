// Doors: entered by holding up in front of them; the room changes 30 steps
// later while two fade-outs cover the screen.
#pragma once

#include <string>

#include "level/exit.h"

namespace vt {

VT_KIND(kDoor, "door");

// The player walks to the middle of the door picture, this far from its left.
inline constexpr double kDoorCentre = 42;

class Door : public Exit {
public:
    void on_create() override;
    void on_collision(Entity& other) override;
};

}  // namespace vt
