// The chase trigger `alarm`: a placed zone that wakes every butcher in the
// room when the player sprints, slaps or dash-attacks inside it. In
// butcher_12 any touch sets the hidden butcher running at once.
#pragma once

#include "engine/entity.h"

namespace vt {

VT_KIND(kAlarm, "alarm");

class ChaseTrigger : public Entity {
public:
    void on_collision(Entity& other) override;
};

}  // namespace vt
