/*
 * Moves up one unit a step from where it is spawned until alarm 0, set on creation, removes it.
 */
#include "level/plusnumber.h"

#include "engine/world.h"

namespace vt {
namespace {

KindDef<PlusNumber> plusnumber_kind{kPlusNumber, {.sprite = "spr_plusnumber", .depth = 4}};

}  // namespace

void PlusNumber::on_create() {
    image_speed = 0.25;
    alarm[0] = 100;
}

void PlusNumber::on_step() { y -= 1; }

void PlusNumber::on_alarm(int n) {
    if (n == 0) world().remove(this);
}

}  // namespace vt
