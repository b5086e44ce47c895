// A pizza-box creature of the secret room: no behaviour, just its animation.
#pragma once

#include "engine/entity.h"

namespace vt {

class PizzaBoxCreature : public Entity {};

}  // namespace vt
