#include "level/hallway.h"

#include "display/camera.h"
#include "engine/world.h"
#include "level/fadeout.h"
#include "player/player.h"

namespace vt {
namespace {

KindDef<Hallway> hallway_kind{kHallway, {.sprite = "spr_hallway",
                                          .visible = false,
                                          .collides = {kPlayer}}};

}  // namespace

void Hallway::on_collision(Entity& other) {
    auto* p = dynamic_cast<Player*>(&other);
    if (p == nullptr) return;
    // A dialog is open: the player is reading, not leaving.
    if (p->in_state(PlayerState::frozen)) return;
    if (!leads_somewhere()) return;

    if (!savedpos) {
        savedx = p->x;
        savedy = p->y;
        savedpos = true;
    }
    // Held on the spot (running in place) until the room changes.
    p->x = savedx;
    p->y = savedy;

    World& w = world();
    if (w.exists(kFadeOut)) return;
    alarm[1] = 3;
    if (Camera* c = the_camera()) c->lockinplace = 0;
    p->targetDoor = targetDoor;
    w.spawn(kFadeOut, x, y);
}

}  // namespace vt
