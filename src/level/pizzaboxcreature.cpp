/*
 * Registers the creature's sprite and depth; all behaviour is inherited from Entity.
 */
#include "level/pizzaboxcreature.h"

namespace vt {
namespace {

KindDef<PizzaBoxCreature> pizzaboxcreature_kind{kPizzaBoxCreature,
                                                {.sprite = "spr_pizzaboxcreature", .depth = 2}};

}  // namespace
}  // namespace vt
