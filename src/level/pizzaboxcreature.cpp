#include "level/pizzaboxcreature.h"

namespace vt {
namespace {

KindDef<PizzaBoxCreature> pizzaboxcreature_kind{"pizzaboxcreature",
                                                {.sprite = "spr_pizzaboxcreature", .depth = 2}};

}  // namespace
}  // namespace vt
