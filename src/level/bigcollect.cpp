/*
 * Registers the larger collectible and picks one of six pictures at random for each instance; the
 * touch, the token and the once-per-run record all come from Collectible.
 */
#include "level/bigcollect.h"

#include "engine/world.h"
#include "player/player.h"

namespace vt {
namespace {

KindDef<BigCollect> bigcollect_kind{kBigCollect, {.sprite = "spr_bigcollect1",
                                                   .depth = 300,
                                                   .collides = {kPlayer}}};

}  // namespace

void BigCollect::on_create() {
    sprite_index = sprite_named(world().rng().choose(
        {"spr_bigcollect1", "spr_bigcollect2", "spr_bigcollect3", "spr_bigcollect4",
         "spr_bigcollect5", "spr_bigcollect6"}));
    image_speed = 0.25;
}

}  // namespace vt
