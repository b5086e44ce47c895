// Standing, walking, jumping, crouching, the wall-splat stun and the hurt
// knock-back.
#include "audio/sound.h"
#include "engine/world.h"
#include "level/destroyables.h"
#include "physics/solids.h"
#include "player/player.h"
#include "player/tuning.h"

namespace vt::states {
namespace {

// Standing up or crouch-jumping needs room for the standing body overhead.
bool headroom(Player& p) {
    return !solid(p, p.x, p.y - 16) && !solid(p, p.x, p.y - 32);
}

}  // namespace

// One step on the ground. hsp uses the speed reached on the step before, as acceleration comes
// after it. The checks further down don't return, so a later one overrides an earlier one: jump
// and dash on the same step leave kJumpSpeed in vsp but dash as the state.
void normal(Player& p) {
    p.stand_mask();
    // key_left is -1 or 0 and key_right 0 or 1, so left and right held together give 0 and the
    // player stands.
    p.move = p.in.key_left + p.in.key_right;
    p.hsp = p.move * p.movespeed;

    if (p.move != 0) {
        p.xscale = p.move;
        p.sprite_index = p.spr_walk;
        walk_acceleration(p, kWalkTopSpeed);
        walk_animation_speed(p);
    } else {
        if (p.sprite_index != p.spr_land && p.sprite_index != p.spr_crouchend) {
            p.sprite_index = p.spr_idle;
        }
        p.image_speed = kWalkFramesStride;
        p.movespeed = 0;
    }

    if (p.onground && p.in.key_jump) {
        p.vsp = kJumpSpeed;
        p.enter(PlayerState::jump, p.spr_jump);
        p.jumpAnim = true;
        p.jumpstop = false;
        jump_smoke(p);
        soundeffect("sfx_jump");
    }
    if (!p.onground) {
        p.enter(PlayerState::jump, sprite_named("spr_player_fall"));
    }

    overspeed_decay(p);

    if (p.in.key_down && p.onground) {
        p.enter(PlayerState::crouch);
        if (p.movespeed > 0) p.movespeed = kCrouchSpeed;
        p.show(p.spr_crouch);
    }

    if (p.in.key_dash) {
        p.enter(PlayerState::dash, p.spr_sprintstart);
        p.movespeed = kWalkTopSpeed;
        p.dashing = 1;
    }

    if (p.in.key_attack2) slap_start(p);

    ladder_grab(p);

    if ((p.sprite_index == p.spr_land || p.sprite_index == p.spr_crouchend) && at_last_frame(p)) {
        p.show(p.spr_idle);
    }

    footstep_cloud(p);
    walk_footsteps(p);
}

// One step in the air. During a wall jump the keys are read but overruled by xscale, until landing
// or the kWallJump alarm in Player::on_alarm clears wall_jumping. jumpAnim doubles as the mark
// that the turn is still due.
void jump(Player& p) {
    World& w = world();
    p.stand_mask();
    p.image_speed = kFrames;
    p.move = p.in.key_left + p.in.key_right;

    if (p.wall_jumping) {
        // The one turn away from the wall, then the flight holds that way.
        if (p.jumpAnim) {
            p.xscale = -p.xscale;
            p.jumpAnim = 0;
        }
        p.move = p.xscale;
    }

    if (p.move != 0) {
        if (!p.wall_jumping) p.xscale = p.move;
        walk_acceleration(p, kWalkTopSpeed);
    } else {
        p.movespeed = 0;
    }

    p.hsp = p.move * p.movespeed;

    jump_cut(p);

    if (p.in.key_attack2) slap_start(p);

    if (!p.wall_jumping) {
        const bool facing_wall = (p.xscale == 1 && w.place_meeting(p, p.x + 1, p.y, kWall)) ||
                                 (p.xscale == -1 && w.place_meeting(p, p.x - 1, p.y, kWall));
        if (facing_wall) {
            // Counts steps spent facing a wall, while rising too, but the grab waits for vsp > 0.
            // From 1 the timer goes to 0, -1, -2 on the way up, and the first falling step that
            // meets the other conditions enters walljump.
            p.walljumptimer -= 1;
            if (p.walljumptimer <= 0 && p.vsp > 0 &&
                !w.place_meeting(p, p.x + p.hsp, p.y, kDestroyables) && !slope(p) &&
                !p.onground) {
                p.enter(PlayerState::walljump, sprite_named("spr_player_walljump"));
                p.vsp = 1;
                p.walljumptimer = kWallJumpDelay;
                // Stops a wall-jump alarm that is still counting, which would clear wall_jumping
                // later on.
                p.alarm[player_alarm::kWallJump] = -1;
            }
        }
    }

    if (at_last_frame(p) && p.sprite_index != sprite_named("spr_player_bodyslambounce")) {
        p.jumpAnim = false;
        p.sprite_index = p.spr_fall;
    }

    // The falling frame carries over into the landing.
    if (p.onground && p.vsp > 0) {
        p.jumpAnim = false;
        p.jumpstop = false;
        p.wall_jumping = 0;
        p.sprite_index = p.spr_land;
        p.enter(PlayerState::normal);
        soundeffect("sfx_land");
    }

    if (p.in.key_down2 && !p.onground) {
        p.enter(PlayerState::bodyslamstart, p.spr_bodyslamstart);
        p.vsp = -4;
        p.movespeed = 2;
        soundeffect("sfx_groundpoundstart");
    }

    ladder_grab(p);

    overspeed_decay(p);
}

// One step crouched. Standing up and jumping both need headroom, so under a low ceiling the player
// stays crouched after down is released.
void crouch(Player& p) {
    p.crouch_mask();
    p.move = p.in.key_left + p.in.key_right;
    p.hsp = p.move * p.movespeed;

    if (p.move != 0) {
        p.xscale = p.move;
        p.sprite_index = p.spr_crouchwalk;
        walk_acceleration(p, kCrouchSpeed);
        if (p.movespeed < 1) {
            p.image_speed = kWalkFramesSlow;
        } else if (p.movespeed > 2 && p.movespeed < kCrouchSpeed) {
            p.image_speed = kWalkFramesStride;
        } else {
            p.image_speed = kWalkFramesFull;
        }
        if (wall_ahead_stop(p)) p.movespeed = 0;
    } else {
        p.sprite_index = p.spr_crouchidle;
        p.image_speed = kWalkFramesStride;
        p.movespeed = 0;
    }

    if (p.onground) {
        if (p.in.key_jump && headroom(p)) {
            p.vsp = -8;
            p.enter(PlayerState::crouchjump, p.spr_crouchjump);
            p.jumpAnim = true;
            p.jumpstop = false;
        }
        if (p.in.key_down == 0 && headroom(p)) {
            p.enter(PlayerState::normal, p.spr_crouchend);
        }
    } else {
        p.enter(PlayerState::crouchjump, p.spr_crouchjump);
    }

    overspeed_decay(p);
}

// One step of a crouched jump or fall. The crouching mask stays on and landing leads back to
// crouch, not straight to normal, so crouch() can test the headroom before the player stands.
void crouchjump(Player& p) {
    p.crouch_mask();
    p.image_speed = kFrames;
    p.move = p.in.key_left + p.in.key_right;
    p.hsp = p.move * p.movespeed;

    if (p.move != 0) {
        p.xscale = p.move;
        walk_acceleration(p, kWalkTopSpeed);
    } else {
        p.movespeed = 0;
    }

    jump_cut(p);

    if (at_last_frame(p)) {
        p.jumpAnim = false;
        p.sprite_index = p.spr_crouchfall;
    }

    // A jump from crouch leaves with vsp -8, so a step with onground still set isn't taken for a
    // landing while the player rises.
    if (p.onground && p.vsp > 0) {
        p.jumpAnim = false;
        p.jumpstop = false;
        p.sprite_index = p.spr_crouchland;
        p.enter(PlayerState::crouch);
    }

    overspeed_decay(p);
}

// Zeroes both speeds on each step, which holds the body in place until the sprite's last frame. It
// leaves through jump, whose landing check returns it to normal.
void bump(Player& p) {
    p.image_speed = kFrames;
    p.hsp = 0;
    p.vsp = 0;
    p.movespeed = 0;
    if (at_last_frame(p)) {
        p.show(p.spr_fall);
        p.enter(PlayerState::jump);
    }
}

// Leaves hsp and vsp to whatever started the knock-back and waits for the landing. The body stays
// opaque, as Player::on_step skips its half transparency for this state.
void hurt(Player& p) {
    p.image_alpha = 1;
    p.image_speed = kFrames;
    p.inv_frames = 1;
    p.movespeed = kWalkTopSpeed;
    // Re-armed every step: invulnerability outlasts the knock-back.
    p.alarm[player_alarm::kInvulnerable] = kInvulnerableSteps;
    if (p.onground && p.vsp > 0) {
        p.movespeed = 0;
        p.enter(PlayerState::normal);
    }
}

}  // namespace vt::states
