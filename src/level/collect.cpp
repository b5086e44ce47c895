/*
 * Handles the pickup of collectibles and remembers them for the run. A touch spawns a token
 * carrying the points and removes the collectible; its destroy handler puts the id in saveroom,
 * and the room-start check removes it on later visits.
 */
#include "level/collect.h"

#include "audio/sound.h"
#include "engine/world.h"
#include "level/collecthud.h"
#include "player/player.h"
#include "world/runstate.h"

namespace vt {
namespace {

KindDef<Collect> collect_kind{kCollect, {.sprite = "spr_collect1",
                                        .collides = {kPlayer},
                                        .draws = {"spr_collect2", "spr_collect3", "spr_collect4", "spr_collect5"}}};

}  // namespace

// No points are added here; the token pays them.
void Collectible::on_collision(Entity& other) {
    if (dynamic_cast<Player*>(&other) == nullptr) return;
    World& w = world();
    if (auto* token = w.spawn_as<CollectHud>(kCollectHud, x, y, -12)) {
        token->collectval = value();
        token->sprite_index = sprite_index;
        // Lets a token whose room ends early check that its collectible is still recorded before
        // paying.
        token->source = id;
    }
    soundeffect({"sfx_collect1", "sfx_collect2", "sfx_collect3"});
    w.remove(this);
}

void Collectible::on_destroy() {
    RunState& r = run();
    // The check keeps an id from being listed twice.
    if (!recorded(r.saveroom, id)) r.saveroom.push_back(id);
}

void Collectible::on_room_start() {
    if (recorded(run().saveroom, id)) world().remove(this);
}

void Collect::on_create() {
    image_speed = 0.25;
    sprite_index = sprite_named(world().rng().choose(
        {"spr_collect1", "spr_collect2", "spr_collect3", "spr_collect4", "spr_collect5"}));
}

}  // namespace vt
