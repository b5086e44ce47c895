#include "level/pepchair.h"

#include "physics/fall.h"

#include "engine/world.h"
#include "world/runstate.h"

namespace vt {
namespace {

KindDef<PepChair> pepchair_kind{kPepChair, {.sprite = "spr_pepchair", .depth = 2}};

// A chair that lands without drift still leaves, to the right at this speed;
// one that drifts leaves this many times faster.
constexpr Real kBounceSpeed = 6;

}  // namespace

void PepChair::on_create() {
    image_speed = 0;
    image_index = 0;
    hsp = world().rng().random_range(-2, 4);
    vsp = 0;
    hsp_carry = 0;
    vsp_carry = 0;
    v_velocity = 0;
    platformid = kNone;
    onground = false;
    grav = 0.9;
    chairb = 0;
    depth = 2;
}

void PepChair::on_step() {
    if (onground && chairb == 0) {
        chairb = 1;
        image_index = 1;
        vsp = -11;
        hsp = hsp != 0 ? hsp * kBounceSpeed : kBounceSpeed;
        grav = 0.5;
        run().saveroom.push_back(id);
    }
    if (chairb == 0) {
        collide(*this);
        return;
    }
    fall_step(x, y, hsp, vsp, grav);
}

void PepChair::on_room_start() {
    if (recorded(run().saveroom, id)) world().remove(this);
}

void PepChair::on_outside_room() { world().remove(this); }

}  // namespace vt
