// A pizza-box creature of the secret room: no behaviour, just its animation.
#pragma once

#include "engine/entity.h"

namespace vt {

VT_KIND(kPizzaBoxCreature, "pizzaboxcreature");

class PizzaBoxCreature : public Entity {};

}  // namespace vt
