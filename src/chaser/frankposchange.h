// Relocation markers: placed zones that move a butcher that is not chasing
// to a new spot to lie in wait, once per visit of the room. With
// `removefrank` set the butcher moved is also gone for the rest of the run.
#pragma once

#include "engine/entity.h"

namespace vt {

VT_KIND(kFrankPosChange, "frankposchange");

class FrankPosChange : public Entity {
public:
    bool activated = false;
    Real frankposx = 0, frankposy = 0;
    Real removefrank = 0;

    void on_collision(Entity& other) override;
    bool set_property(const std::string& name, const PropValue& v) override;
};

}  // namespace vt
