// The sprint and its moves: the dash attack, the skids and the wall cling.
#include "audio/sound.h"
#include "engine/draw.h"
#include "engine/world.h"
#include "level/destroyables.h"
#include "physics/solids.h"
#include "player/ladder.h"
#include "player/player.h"
#include "player/tuning.h"

namespace vt {


// Breakable blocks are walls too, but the sprint breaks them instead of
// splatting or clinging.
bool wall_splat_applies(Player& p) {
    World& w = world();
    if (!p.onground || w.place_meeting(p, p.x + p.hsp, p.y, kDestroyables)) return false;
    // Normally the wall must be one pixel ahead. A wall anywhere within this step's travel also
    // counts when the player is not on a slope but solid_slope holds one pixel ahead.
    return w.place_meeting(p, p.x + sign(p.hsp), p.y, kWall) ||
           (w.place_meeting(p, p.x + p.hsp, p.y, kWall) && !slope(p) &&
            solid_slope(p, p.x + sign(p.hsp), p.y));
}

bool wall_cling_applies(Player& p) {
    World& w = world();
    // Uses the facing direction rather than hsp, so a player with no speed can still cling.
    // Needing to be airborne keeps this apart from wall_splat_applies, which needs the ground.
    const bool facing_wall = (p.xscale == 1 && w.place_meeting(p, p.x + 1, p.y, kWall)) ||
                             (p.xscale == -1 && w.place_meeting(p, p.x - 1, p.y, kWall));
    return facing_wall && !w.place_meeting(p, p.x + p.hsp, p.y, kDestroyables) && !slope(p) &&
           !p.onground;
}

namespace states {
namespace {

void wall_splat(Player& p) {
    p.enter(PlayerState::bump, p.spr_wallsplat);
    p.dashing = 0;
}

void wall_cling(Player& p) {
    // Unlike the splat, this leaves dashing as it is, because walljump reads it to choose between
    // a plain jump and a return to the sprint.
    p.enter(PlayerState::walljump, sprite_named("spr_player_walljump"));
    p.vsp = -1;
}

// Repeats the conditions of ladder_grab so that callers clear dashing only when the grab will
// happen.
bool wants_ladder(Player& p) {
    return world().place_meeting(p, p.x, p.y, kLadder) && p.in.key_up;
}

void crouch_out_of_sprint(Player& p) {
    if (p.in.key_down && p.onground) {
        p.enter(PlayerState::crouch, p.spr_crouch);
        p.dashing = 0;
    }
}

}  // namespace

// The checks run in order without returning early, so several can fire in one step and the last
// state entered wins. Reordering them changes which move takes priority, for example releasing the
// dash key over starting an attack.
void dash(Player& p) {
    p.stand_mask();
    p.move = p.in.key_left + p.in.key_right;
    p.hsp = p.xscale * p.movespeed;

    if (p.wall_jumping) {
        // walljump leaves jumpAnim set while the player still faces the wall. The first sprint
        // step flips the facing once and clears the flag, then hsp is worked out again for the new
        // direction.
        if (p.jumpAnim) {
            p.xscale = -p.xscale;
            p.jumpAnim = false;
        }
        // Overrides the keys until the wall jump is over, so holding back towards the wall cannot
        // start a turning skid on landing.
        p.move = p.xscale;
        p.hsp = p.xscale * p.movespeed;
    }

    jump_cut(p);

    // The start and jump sprites are left out so that they play to their end even on the ground.
    // After a wall jump this also keeps wall_jumping set until the jump sprite has finished.
    if (p.onground && p.sprite_index != p.spr_sprintstart && p.sprite_index != p.spr_sprintjump) {
        p.wall_jumping = false;
        p.sprite_index = p.spr_sprint;
    }

    if ((p.sprite_index == p.spr_sprintstart || p.sprite_index == p.spr_sprintjump) &&
        at_last_frame(p)) {
        p.image_index = 0;
        p.sprite_index = p.spr_sprint;
    }

    p.image_speed = p.sprite_index == p.spr_sprintjump ? 0.25 : 0.35;

    // Both tests compare with tolerance, so the climb by 0.4 settles on the top
    // speed itself instead of hovering around it.
    if (p.onground) {
        p.jumpstop = true;
        if (p.movespeed < kSprintTopSpeed) p.movespeed += kSprintAccel;
        if (p.movespeed > kSprintTopSpeed) p.movespeed -= kSprintAccel;
    }

    if (p.movespeed > kRunSpeed) trail(p);

    if (p.in.key_attack) {
        p.enter(PlayerState::dashattack, sprite_named("spr_player_dashattack"));
    }

    if (wall_splat_applies(p)) {
        p.wall_jumping = 0;
        wall_splat(p);
    }

    if (wall_cling_applies(p)) wall_cling(p);

    if (p.move == -p.xscale && p.onground) {
        // The sprite tells dashskid how to end: this one can turn into a sprint the other way,
        // while spr_sprintend can only stop. If the dash key is released in the same step, the
        // stop replaces the turn.
        p.enter(PlayerState::dashskid, p.spr_sprintslidebooststart);
    }

    if (p.in.key_dash == 0) {
        if (p.onground) {
            p.enter(PlayerState::dashskid, p.spr_sprintend);
            p.dashing = 0;
            p.movespeed -= 2;
        } else {
            p.enter(PlayerState::jump, p.spr_fall);
            p.dashing = 0;
        }
    }

    if (wants_ladder(p)) {
        ladder_grab(p);
        p.dashing = 0;
    }

    if (p.in.key_jump && p.onground) {
        // No state is entered, so a sprint carries on through the air and a state chosen above
        // stays in force.
        p.show(p.spr_sprintjump);
        p.vsp = kJumpSpeed;
        p.jumpstop = false;
        jump_smoke(p);
        soundeffect("sfx_jump");
    }

    crouch_out_of_sprint(p);

    dash_cloud(p);
}

// A burst on top of the sprint that returns to dash when its animation ends. As in dash, later
// checks override earlier ones.
void dashattack(Player& p) {
    p.stand_mask();
    p.move = p.in.key_left + p.in.key_right;
    p.hsp = p.xscale * p.movespeed;

    if (p.wall_jumping) {
        // Cleared without flipping the facing, so that dash does not turn the player round when
        // the attack ends.
        p.jumpAnim = false;
        p.move = p.xscale;
        p.hsp = p.xscale * p.movespeed;
    }

    p.image_speed = kFrames;

    if (at_last_frame(p)) {
        p.show(p.spr_sprint);
        p.enter(PlayerState::dash);
    }

    jump_cut(p);

    // The limit is tested before adding, so 10.8 becomes 11.4 and stays there. Back in dash, any
    // excess over kSprintTopSpeed is worn off on the ground.
    if (p.onground && p.movespeed < 11) p.movespeed += 0.6;

    if (p.movespeed > kRunSpeed) {
        if (Entity* t = trail(p)) t->image_blend = world().rng().choose({c_red, c_blue, c_green});
    }

    if (wall_splat_applies(p)) wall_splat(p);

    if (wall_cling_applies(p)) wall_cling(p);

    // Released in the air too: the skid then slides on at the attack's speed.
    if (p.in.key_dash == 0) {
        p.enter(PlayerState::dashskid, p.spr_sprintend);
        p.dashing = 0;
    }

    if (wants_ladder(p)) {
        ladder_grab(p);
        p.dashing = 0;
    }

    // No cut for this jump: the sprint already settled its height on the ground.
    if (p.in.key_jump && p.onground) {
        p.show(p.spr_sprintjump);
        p.enter(PlayerState::dash);
        p.vsp = kJumpSpeed;
        soundeffect("sfx_jump");
    }

    crouch_out_of_sprint(p);

    dash_cloud(p);
}

void dashskid(Player& p) {
    World& w = world();
    p.image_speed = kFrames;
    p.stand_mask();

    // The test lets the speed dip just below zero once, to -0.4 at the lowest, and then it stays
    // there.
    if (p.movespeed >= 0) p.movespeed -= 0.4;

    p.move = p.in.key_right + p.in.key_left;
    p.hsp = p.xscale * p.movespeed;

    if (p.sprite_index == p.spr_sprintslidebooststart || p.sprite_index == p.spr_sprintslideboost) {
        if (at_last_frame(p)) p.show(p.spr_sprintslideboost);
        // Rounding down ends the skid as soon as the speed is under 1, so 1.2 falling to 0.8 is
        // enough. In the air the slide goes on until landing.
        if (floor(p.movespeed) <= 0 && p.onground) {
            // The opposite direction must still be held now, not just when the skid began;
            // otherwise the player comes to a stop.
            if (p.move == -p.xscale) {
                p.enter(PlayerState::dash);
                p.sprite_index = p.spr_sprint;
                p.movespeed = kRunSpeed;
                p.xscale = p.move;
            } else {
                p.enter(PlayerState::normal, p.spr_idle);
            }
        }
    } else if (at_last_frame(p)) {
        // A stop ends with its animation. A sprint jump in the same step as the
        // skid began shows its own sprite instead; that one ends the skid the
        // same way, or the player would be stuck sliding forever.
        p.enter(PlayerState::normal, p.spr_idle);
    }

    if (w.place_meeting(p, p.x + p.hsp, p.y, kWall) && !slope(p)) {
        p.enter(PlayerState::normal, p.spr_idle);
        p.movespeed = 0;
    }
}

// Sets both flags on every step so that a jump off the wall hands them on to the next state. The
// facing stays towards the wall until that state turns it.
void walljump(Player& p) {
    World& w = world();
    p.image_speed = kFrames;
    p.stand_mask();
    p.wall_jumping = 1;
    p.jumpAnim = true;

    if (p.in.key_jump) {
        p.vsp = -13;
        p.jumpAnim = 1;
        p.jumpstop = false;
        p.move = p.xscale;
        // A cling from a plain jump leaves at kRunSpeed, whereas one from a sprint keeps the speed
        // it arrived with.
        if (p.dashing == 0) {
            p.enter(PlayerState::jump);
            p.movespeed = kRunSpeed;
            p.sprite_index = p.spr_jump;
        }
        if (p.dashing == 1) {
            p.enter(PlayerState::dash);
            p.sprite_index = p.spr_sprintjump;
        }
        p.alarm[player_alarm::kWallJump] = 25;
        p.image_index = 0;
        soundeffect("sfx_jump");
    }

    if (!w.place_meeting(p, p.x + 1, p.y, kWall) && !w.place_meeting(p, p.x - 1, p.y, kWall)) {
        p.enter(PlayerState::jump, p.spr_fall);
        // The wall has ended on both sides, so the player turns away here. Clearing wall_jumping
        // keeps dash from flipping the facing again, since jumpAnim is still set.
        p.xscale = -p.xscale;
        p.movespeed = 0;
        p.wall_jumping = 0;
    }

    if (p.onground) {
        p.enter(PlayerState::normal, p.spr_land);
        p.wall_jumping = 0;
    }

    if (at_last_frame(p)) hold_last_frame(p);
}

}  // namespace states
}  // namespace vt
