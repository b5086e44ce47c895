// The end room's creature: it only plays its animation.
#pragma once

#include "engine/entity.h"

namespace vt {

VT_KIND(kTitleCreature, "titlecreature");

class TitleCreature : public Entity {
public:
    void on_create() override { image_speed = 0.25; }
};

}  // namespace vt
