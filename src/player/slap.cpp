// The slap: alternating hands, walking, standing or in the air.
#include "engine/world.h"
#include "player/effects.h"
#include "player/player.h"
#include "player/tuning.h"

namespace vt::states {

// Runs one step of the slap: steers and accelerates, matches the picture to the ground and
// direction, then tests the ways out. Those tests are not exclusive, and a later one overwrites
// the state an earlier one set, so a jump pressed on the slap's last picture replaces the return
// to normal. Speed changes made here reach hsp on the next step, since hsp is set first.
void slap(Player& p) {
    World& w = world();
    p.stand_mask();
    p.move = p.in.key_left + p.in.key_right;
    p.hsp = p.move * p.movespeed;

    if (p.move != 0) p.xscale = p.move;
    walk_acceleration(p, kWalkTopSpeed);

    if (p.onground && p.move != 0) {
        walk_animation_speed(p);
        // Only the sprite is swapped and image_index stays, so a slap under way continues instead
        // of starting over.
        if (p.sprite_index == p.spr_slap1 || p.sprite_index == p.spr_slap1air) {
            p.sprite_index = p.spr_slap1walk;
        } else if (p.sprite_index == p.spr_slap2 || p.sprite_index == p.spr_slap2air) {
            p.sprite_index = p.spr_slap2walk;
        }
        if (wall_ahead_stop(p)) p.movespeed = 0;
    } else if (p.onground) {
        if (p.sprite_index == p.spr_slap1walk || p.sprite_index == p.spr_slap1air) {
            p.sprite_index = p.spr_slap1;
        } else if (p.sprite_index == p.spr_slap2walk || p.sprite_index == p.spr_slap2air) {
            p.sprite_index = p.spr_slap2;
        }
        p.image_speed = kFrames;
    } else {
        // In the air the slap keeps whichever picture it started with.
        p.image_speed = kFrames;
    }

    overspeed_decay(p);

    if (at_last_frame(p)) {
        if (p.in.key_attack2) {
            // A held slap flips the hand before picking, a new one after.
            p.slaphand = -p.slaphand;
            slap_sprite(p);
            // Without this rewind the next step would find the slap finished again.
            p.image_index = 0;
        } else {
            p.enter(PlayerState::normal, p.spr_idle);
        }
    }

    if (p.onground && p.in.key_jump) {
        p.vsp = kJumpSpeed;
        p.enter(PlayerState::jump, p.spr_jump);
        p.jumpAnim = true;
        p.jumpstop = false;
    }

    if (p.in.key_down && p.onground) {
        p.enter(PlayerState::crouch);
        // A walk at 4 drops to 3, while a standing player stays at 0.
        if (p.movespeed > 0) p.movespeed = kCrouchSpeed;
        p.show(p.spr_crouch);
    }

    ladder_grab(p);

    if (!w.exists(kWalkCloud) && p.move != 0 && p.onground) w.spawn(kWalkCloud, p.x, p.y + kCloudDrop, kCloudDepth);
}

}  // namespace vt::states
