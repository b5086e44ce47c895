// A flying piece of a broken block: thrown up and sideways, it falls without
// collision until its room ends.
#pragma once

#include "engine/entity.h"

namespace vt {

VT_KIND(kDebris, "debris");

class Debris : public Entity {
public:
    Real hsp = 0, vsp = 0;
    Real grav = 0.5;

    void on_create() override;
    void on_step() override;
};

}  // namespace vt
