/*
 * Gives each piece a random frame and sideways speed, then lets fall_step move it.
 */
#include "level/debris.h"

#include "engine/world.h"
#include "physics/fall.h"

namespace vt {
namespace {

KindDef<Debris> debris_kind{kDebris, {.sprite = "spr_destroyabledebris", .depth = 2}};

}  // namespace

void Debris::on_create() {
    Rng& r = world().rng();
    image_speed = 0;
    image_index = r.choose({0, 1, 2});
    // The range is centred on 1, so pieces lean to the right.
    hsp = r.random_range(-2, 4);
    vsp = 0;
    grav = 0.5;
}

void Debris::on_step() { fall_step(x, y, hsp, vsp, grav); }

}  // namespace vt
