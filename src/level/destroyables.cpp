/*
 * Breaks blocks under the player's attacks and keeps them broken for the rest of the run.
 * collide_destructibles finds a block and removes it; the block's destroy handler then calls
 * break_first for debris, shake, sound and the saveroom record. On a later visit the room-start
 * handler finds that record and removes the block again. Secret blocks also clear the tiles that
 * cover them.
 */
#include "level/destroyables.h"

#include "audio/sound.h"
#include "display/camera.h"
#include "engine/world.h"
#include "level/debris.h"
#include "physics/solids.h"
#include "player/player.h"
#include "world/runstate.h"

namespace vt {
namespace {

// The four block kinds name this one as their parent, and it is the kind collide_destructibles
// searches for.
KindDef<Destroyables> destroyables_kind{
    kDestroyables, {.parent = kWall,
                    .indexed = true,
                    .spawns = {kDebris},
                    .draws = {"spr_destroyabledebris", "spr_destroyable_bigdebris"}}};
KindDef<Destroyable> destroyable_kind{kDestroyable,
                                      {.parent = kDestroyables, .sprite = "spr_destroyable"}};
KindDef<DestroyableBig> destroyablebig_kind{
    kDestroyableBig, {.parent = kDestroyables, .sprite = "spr_destroyablebig"}};
// The secret blocks hide behind the room's tile art and draw nothing.
KindDef<SecretDestroyable> secretdestroyable_kind{
    kSecretDestroyable,
    {.parent = kDestroyables, .sprite = "spr_secretdestroyable", .visible = false}};
KindDef<SecretDestroyableBig> secretdestroyablebig_kind{
    kSecretDestroyableBig,
    {.parent = kDestroyables, .sprite = "spr_secretdestroyablebig", .visible = false}};

constexpr int kDebrisPieces = 4;
constexpr int kCell = 32;  // the tile size the secret blocks are cut to

void clear_cell(const char* layer, Real px, Real py) {
    // A room without the named layer is accepted, and nothing is cleared.
    if (LiveTileLayer* l = world().tile_layer(layer)) l->clear_at(px.v, py.v);
}

// A big block covers two cells each way. At (64, 96) it clears the cells at (64, 96), (96, 128),
// (96, 96) and (64, 128).
void clear_big_cells(const Entity& b) {
    clear_cell("Tiles_1", b.x, b.y);
    clear_cell("Tiles_1", b.x + kCell, b.y + kCell);
    clear_cell("Tiles_1", b.x + kCell, b.y);
    clear_cell("Tiles_1", b.x, b.y + kCell);
}

}  // namespace

// A null debris_sprite leaves the pieces with the picture they were created with, and maxind
// matters only when random_frame is set. Returns true only for the first break in the run.
bool Destroyables::break_first(const Sprite* debris_sprite, bool random_frame, Real maxind,
                               const char* sound) {
    RunState& r = run();
    // A block removed at room start is already recorded, so its destroy handler ends here without
    // debris, shake or sound.
    if (recorded(r.saveroom, id)) return false;
    World& w = world();
    for (int i = 0; i < kDebrisPieces; ++i) {
        Entity* d = w.spawn(kDebris, x, y);
        if (d == nullptr) continue;
        if (debris_sprite != nullptr) d->sprite_index = debris_sprite;
        if (random_frame) d->image_index = w.rng().random(maxind.v);
    }
    if (Camera* c = the_camera()) c->shake = 15;
    soundeffect(sound);
    // Must follow the check at the top, which would otherwise find the id and skip the effects.
    r.saveroom.push_back(id);
    return true;
}

void Destroyables::on_room_start() {
    // Broken earlier in this run: gone before the player can see it.
    if (recorded(run().saveroom, id)) world().remove(this);
}

void Destroyable::on_destroy() { break_first(nullptr, false, 0, "sfx_smallblock"); }

void DestroyableBig::on_destroy() {
    break_first(sprite_named("spr_destroyable_bigdebris"), false, 0, "sfx_bigblock");
}

void SecretDestroyable::on_create() {
    debrisspr = sprite_named("spr_destroyabledebris");
    maxind = 2;
}

// The tile is cleared whatever break_first returns, so the cover also goes when the block was
// recorded earlier.
void SecretDestroyable::on_destroy() {
    break_first(debrisspr, true, maxind, "sfx_smallblock");
    clear_cell("Tiles_1", x, y);
}

// The position is still needed for the tiles, so they are cleared before the block is removed.
// Tiles_2 is cleared only on this path, not at the moment of breaking.
void SecretDestroyable::on_room_start() {
    if (!recorded(run().saveroom, id)) return;
    clear_cell("Tiles_1", x, y);
    clear_cell("Tiles_2", x, y);
    world().remove(this);
}

bool SecretDestroyable::set_property(const std::string& name, const PropValue& v) {
    if (name == "debrisspr") {
        const Sprite* s = world().assets().sprite(v.as_string());
        // An unknown sprite name is refused and the earlier picture stays in place.
        if (s == nullptr) return false;
        debrisspr = s;
        return true;
    }
    if (name == "maxind") {
        maxind = v.as_number();
        return true;
    }
    return Destroyables::set_property(name, v);
}

void SecretDestroyableBig::on_create() {
    debrisspr = sprite_named("spr_destroyable_bigdebris");
    maxind = 2;
}

void SecretDestroyableBig::on_destroy() {
    break_first(debrisspr, true, maxind, "sfx_bigblock");
    clear_big_cells(*this);
}

// The big secret block takes its pictures away through its destroy handler
// only, and never touches the second tile layer.
void SecretDestroyableBig::on_room_start() { Destroyables::on_room_start(); }

// Depends on the player's current state, so it does nothing outside the four attack states. Each
// probe removes at most one block, which means a dash between two blocks can break one on either
// side in the same call.
void collide_destructibles(Player& p) {
    World& w = world();
    if (p.in_state(PlayerState::slap) || p.in_state(PlayerState::dash) ||
        p.in_state(PlayerState::dashattack)) {
        // Both sides, whatever the facing: a slap reaches behind too.
        if (Entity* b = w.instance_place(p, p.x + 6, p.y, kDestroyables)) w.remove(b);
        if (Entity* b = w.instance_place(p, p.x - 6, p.y, kDestroyables)) w.remove(b);
    }
    if (p.in_state(PlayerState::bodyslamfall)) {
        // The probe adds the falling speed to the 6 pixel margin: with vsp at 10 it looks 16
        // pixels below the player, so a faster fall reaches further ahead.
        if (Entity* b = w.instance_place(p, p.x, p.y + p.vsp + 6, kDestroyables)) w.remove(b);
    }
}

}  // namespace vt
