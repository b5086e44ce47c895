/*
 * Gives the player a point of health on touch and records the pickup in the saveroom, which
 * on_room_start checks on later visits.
 */
#include "level/hppickup.h"

#include "engine/world.h"
#include "level/plusnumber.h"
#include "player/player.h"
#include "world/runstate.h"

namespace vt {
namespace {

KindDef<HpPickup> hppickup_kind{kHpPickup, {.sprite = "spr_hppickup", .collides = {kPlayer}}};


}  // namespace

void HpPickup::on_collision(Entity& other) {
    if (dynamic_cast<Player*>(&other) == nullptr) return;
    RunState& r = run();
    if (r.p1_hp < kFullHealth) r.p1_hp += 1;
    // Used up even at full health.
    world().remove(this);
}

void HpPickup::on_destroy() {
    RunState& r = run();
    // A pickup already on record goes without a second number or a duplicate entry.
    if (recorded(r.saveroom, id)) return;
    world().spawn(kPlusNumber, x, y);
    r.saveroom.push_back(id);
}

void HpPickup::on_room_start() {
    if (recorded(run().saveroom, id)) world().remove(this);
}

}  // namespace vt
