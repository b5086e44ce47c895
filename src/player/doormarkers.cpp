// Arrival markers: where a player coming through a door with the same letter
// appears. Seen only in the level editor.
#include "engine/entity.h"

namespace vt {
namespace {

KindDef<Entity> doorA_kind{"doorA", {.sprite = "spr_doorA", .visible = false}};
KindDef<Entity> doorB_kind{"doorB", {.sprite = "spr_doorB", .visible = false}};
KindDef<Entity> doorC_kind{"doorC", {.sprite = "spr_doorC", .visible = false}};
KindDef<Entity> doorD_kind{"doorD", {.sprite = "spr_doorD", .visible = false}};
KindDef<Entity> doorF_kind{"doorF", {.sprite = "spr_doorF", .visible = false}};

}  // namespace
}  // namespace vt
