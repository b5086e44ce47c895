// The two held states: walking into a door, and standing still while a dialog
// is open.
#include "engine/world.h"
#include "level/door.h"
#include "player/player.h"
#include "player/tuning.h"

namespace vt::states {

// Ended by the next room start (or by the dialog closing).
void doorin(Player& p) {
    const Entity* door = world().find_by_id(p.doorID);
    if (door != nullptr && door->alive()) p.x = p.x + (door->x + kDoorCentre - p.x) * 0.2;
    p.image_speed = kFrames;
    p.movespeed = 0;
    if (at_last_frame(p)) hold_last_frame(p);
    p.stand_mask();
}

// The vertical speed is left alone, so a player frozen in mid-air still lands.
void frozen(Player& p) {
    p.hsp = 0;
    p.movespeed = 0;
    const Sprite* doorin_sprite = p.spr_doorin;
    if (p.sprite_index != doorin_sprite) p.sprite_index = p.spr_idle;
    p.image_speed = kFrames;
    if (p.sprite_index == doorin_sprite && at_last_frame(p)) hold_last_frame(p);
    p.stand_mask();
}

}  // namespace vt::states
