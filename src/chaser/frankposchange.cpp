/*
 * Moves every butcher in the room to one set spot when the player touches the zone, and puts them
 * in the approach state to wait there. The map's properties give the spot and the removal flag;
 * on_collision uses them once and then latches.
 */
#include "chaser/frankposchange.h"

#include "chaser/frankwurst.h"
#include "engine/world.h"
#include "player/player.h"
#include "world/runstate.h"

namespace vt {
namespace {

KindDef<FrankPosChange> frankposchange_kind{kFrankPosChange, {.sprite = "spr_frankposchange",
                                                               .visible = false,
                                                               .indexed = true,
                                                               .collides = {kPlayer}}};

}  // namespace

bool FrankPosChange::set_property(const std::string& name, const PropValue& v) {
    if (name == "frankposx") {
        frankposx = v.as_number();
        return true;
    }
    if (name == "frankposy") {
        frankposy = v.as_number();
        return true;
    }
    if (name == "removefrank") {
        removefrank = v.as_number();
        return true;
    }
    return Entity::set_property(name, v);
}

void FrankPosChange::on_collision(Entity& other) {
    if (activated || !other.is(kPlayer)) return;
    World& w = world();
    auto* first = w.find_as<Frankwurst>(kFrankwurst);
    // Leaving here without setting activated keeps the marker usable for a later touch.
    if (first == nullptr || first->chasing()) return;
    activated = true;
    w.for_each(kFrankwurst, [this](Entity& e) {
        auto& f = static_cast<Frankwurst&>(e);
        // The record only counts at a room start, where Frankwurst::on_room_start removes him, so
        // he still lies in wait during this visit.
        if (removefrank) run().saveroom.push_back(f.id);
        f.start = 0;
        f.movespeed = 0;
        f.set_state(ChaserState::approach);
        f.show(f.spr_walk);
        f.x = frankposx;
        f.y = frankposy;
    });
}

}  // namespace vt
