// The solid kinds: placed entities with no behaviour of their own, only a
// collision box. They are invisible in play; their sprites show them in the
// level editor. A rectangle drawn in a map is scaled to fill itself, so one
// entity can cover a whole floor or a long slope.
#include "engine/entity.h"
#include "physics/solids.h"

namespace vt {
namespace {

// Walls block from every side; breakable blocks specialise `wall`.
KindDef<Entity> wall_kind{kWall, {.sprite = "spr_wall", .visible = false, .indexed = true, .scenery = true}};
// One-way platforms: solid only to a body coming down onto them.
KindDef<Entity> platform_kind{kPlatform,
                              {.sprite = "spr_platform", .visible = false, .indexed = true, .scenery = true}};
// Right triangles under their box's diagonal; the draw scale's sign decides
// which way the surface rises.
KindDef<Entity> slope_kind{kSlope, {.sprite = "spr_slope", .visible = false, .indexed = true, .scenery = true}};

// The same three for the chaser alone, so levels can fence it in without
// blocking the player.
KindDef<Entity> monsterwall_kind{
    kMonsterWall, {.sprite = "spr_monsterwall", .visible = false, .indexed = true, .scenery = true}};
KindDef<Entity> monsterplatform_kind{
    kMonsterPlatform, {.sprite = "spr_monsterplatform", .visible = false, .indexed = true, .scenery = true}};
KindDef<Entity> monsterslope_kind{
    kMonsterSlope, {.sprite = "spr_monsterslope", .visible = false, .indexed = true, .scenery = true}};

}  // namespace
}  // namespace vt
