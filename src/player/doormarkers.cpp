// Arrival markers: where a player coming through a door with the same letter
// appears. Seen only in the level editor.
#include "engine/entity.h"
#include "player/doormarkers.h"

namespace vt {
namespace {

KindDef<Entity> doorA_kind{kDoorA, {.sprite = "spr_doorA", .visible = false}};
KindDef<Entity> doorB_kind{kDoorB, {.sprite = "spr_doorB", .visible = false}};
KindDef<Entity> doorC_kind{kDoorC, {.sprite = "spr_doorC", .visible = false}};
KindDef<Entity> doorD_kind{kDoorD, {.sprite = "spr_doorD", .visible = false}};
KindDef<Entity> doorF_kind{kDoorF, {.sprite = "spr_doorF", .visible = false}};

}  // namespace
}  // namespace vt
