#include "level/door.h"

#include "audio/sound.h"
#include "engine/world.h"
#include "player/player.h"

namespace vt {
namespace {

KindDef<Door> door_kind{"door", {.sprite = "spr_door", .depth = 6, .collides = {"player"}}};

// The player walks to the middle of the door picture.
constexpr double kDoorCentre = 42;

}  // namespace

void Door::on_create() {
    image_index = 0;  // closed
    image_speed = 0;
}

void Door::on_collision(Entity& other) {
    World& w = world();
    // The butcher level's first room keeps its doors shut: the way back into
    // the tutorial is closed once the chase begins.
    if (w.room() == "butcher_1") return;
    auto* p = dynamic_cast<Player*>(&other);
    if (p == nullptr) return;
    if (!p->in.key_up || !p->in_state(PlayerState::normal) || w.exists("fadeout")) return;

    image_index = 1;  // open
    alarm[1] = 15;

    const Real centre = x + kDoorCentre;
    if (p->x < centre) p->xscale = 1;
    else if (p->x > centre) p->xscale = -1;

    p->targetDoor = targetDoor;
    w.spawn("fadeout", x, y);

    p->doorID = id;
    p->state = PlayerState::doorin;
    p->show(sprite_named("spr_player_doorin"));
    soundeffect("sfx_enterdoor");
}

void Door::on_alarm(int n) {
    if (n == 1) {
        // A second cover darkens on top of the first, so the screen is still
        // black for a while after the new room appears.
        world().spawn("fadeout", x, y);
        alarm[0] = 15;
    } else if (n == 0) {
        world().goto_room(targetRoom);
    }
}

bool Door::set_property(const std::string& name, const PropValue& v) {
    if (name == "targetRoom") {
        targetRoom = v.as_string();
        return true;
    }
    if (name == "targetDoor") {
        targetDoor = v.as_string();
        return true;
    }
    return Entity::set_property(name, v);
}

void Door::trace_extra(std::vector<std::pair<std::string, std::string>>& out) const {
    out.emplace_back("targetRoom", targetRoom);
    out.emplace_back("targetDoor", targetDoor);
}

}  // namespace vt
