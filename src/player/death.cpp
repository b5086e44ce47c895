// Death: the body is thrown up, bounces off walls, slides to a stop, and the
// run restarts 150 steps after it first lands (alarm 1).
#include "engine/world.h"
#include "level/hallway.h"
#include "physics/solids.h"
#include "player/player.h"
#include "player/tuning.h"

namespace vt::states {

// Runs one step of the death: the body is held still through the first sprite, then launched with
// kJumpSpeed and kRunSpeed. The sprite itself marks the progress, from start through airstart, air
// and land to ground, so the checks compare sprites and keep no counter. Landing arms the restart
// alarm, which Player::on_alarm turns into a room change.
void dead(Player& p) {
    World& w = world();
    const Sprite* start = p.spr_deathstart;
    const Sprite* airstart = p.spr_deathairstart;
    const Sprite* air = p.spr_deathair;
    const Sprite* land = p.spr_deathland;
    const Sprite* ground = p.spr_deathground;

    p.image_alpha = 1;
    p.image_speed = kFrames;
    // The body travels against its facing.
    p.hsp = p.movespeed * -p.xscale;
    p.inv_frames = 1;
    p.alarm[player_alarm::kInvulnerable] = kInvulnerableSteps;

    if (p.sprite_index == start && at_last_frame(p)) {
        p.show(airstart);
        p.vsp = kJumpSpeed;
        p.movespeed = kRunSpeed;
    }
    if (p.sprite_index == airstart && at_last_frame(p)) p.show(air);
    if (p.sprite_index == land && at_last_frame(p)) p.show(ground);

    if (p.sprite_index == start) {
        p.hsp = 0;
        p.vsp = 0;
    }

    const bool wall_behind = (p.xscale == 1 && w.place_meeting(p, p.x - 1, p.y, kWall)) ||
                             (p.xscale == -1 && w.place_meeting(p, p.x + 1, p.y, kWall));
    if (wall_behind || w.place_meeting(p, p.x + p.hsp, p.y, kHallway)) p.xscale = -p.xscale;

    if (p.onground) {
        if (p.movespeed > 0) {
            p.movespeed -= 0.4;
        } else {
            p.movespeed = 0;
        }
    }

    // Leaving out land and ground arms the alarm once; setting it again on each step would keep
    // the 150 from running down.
    if (p.onground && p.vsp > 0 && p.sprite_index != start && p.sprite_index != ground &&
        p.sprite_index != land) {
        p.alarm[player_alarm::kRestart] = 150;
        p.show(land);
    }
}

}  // namespace vt::states
