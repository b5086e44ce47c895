#include "level/door.h"

#include "audio/sound.h"
#include "engine/world.h"
#include "level/fadeout.h"
#include "player/player.h"
#include "world/rooms.h"

namespace vt {
namespace {

KindDef<Door> door_kind{kDoor, {.sprite = "spr_door", .depth = 6, .collides = {kPlayer}}};

}  // namespace

void Door::on_create() {
    image_index = 0;  // closed
    image_speed = 0;
}

void Door::on_collision(Entity& other) {
    World& w = world();
    // The butcher level's first room keeps its doors shut: the way back into
    // the tutorial is closed once the chase begins.
    if (room_rules().doors_shut) return;
    auto* p = dynamic_cast<Player*>(&other);
    if (p == nullptr) return;
    if (!p->in.key_up || !p->in_state(PlayerState::normal) || w.exists(kFadeOut)) return;
    if (!leads_somewhere()) return;

    image_index = 1;  // open
    alarm[1] = 15;

    const Real centre = x + kDoorCentre;
    if (p->x < centre) p->xscale = 1;
    else if (p->x > centre) p->xscale = -1;

    p->targetDoor = targetDoor;
    w.spawn(kFadeOut, x, y);

    p->doorID = id;
    p->enter(PlayerState::doorin, sprite_named("spr_player_doorin"));
    soundeffect("sfx_enterdoor");
}

}  // namespace vt
