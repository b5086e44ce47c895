// Ladders and stairs, and the climb back into the room after a fall out of it.
#include "engine/world.h"
#include "physics/solids.h"
#include "player/ladder.h"
#include "player/player.h"
#include "player/tuning.h"

namespace vt {

// Sets on_stairs for stairs only and leaves it alone for a plain ladder, so it must already be 0
// here; leave_ladder resets it on the ways out of climb.
void ladder_grab(Player& p) {
    if (!p.in.key_up) return;
    Entity* ladder = world().instance_place(p, p.x, p.y, kLadder);
    if (ladder == nullptr) return;
    p.enter(PlayerState::climb);
    p.stairsID = ladder->id;
    if (ladder->is(kStairs)) p.on_stairs = 1;
}

namespace states {
namespace {

void leave_ladder(Player& p) {
    p.on_stairs = 0;
    p.stairsID = kNone;
}

}  // namespace

void climb(Player& p) {
    World& w = world();
    p.movespeed = kWalkTopSpeed;
    p.vmovespeed = kWalkTopSpeed;
    p.move = p.in.key_left + p.in.key_right;
    // Up gives -1 and down 1, matching vsp, where negative is upward. Holding both cancels to 0.
    p.vmove = p.in.key_down - p.in.key_up;

    p.stand_mask();
    p.image_speed = kFrames;
    p.hsp = 0;
    p.vsp = 0;
    p.jumpAnim = 1;

    // Wide ladders (drawn three times as wide) centre the climber further in.
    const Entity* ladder = w.find_by_id(p.stairsID);
    if (ladder != nullptr && ladder->alive()) {
        const Real centre = ladder->x + (ladder->image_xscale == 3 ? 52 : 36);
        // Covers 12% of the remaining distance each step, so the climber glides in rather than
        // snapping. With a normal ladder at x 100 the centre is 136, and a player at 111 moves 3
        // to 114.
        p.x = p.x + (centre - p.x) * 0.12;
    }

    p.vsp = p.vmove * p.vmovespeed;

    if (!w.place_meeting(p, p.x, p.y, kStairs)) {
        if (p.vmove == 1) {
            p.sprite_index = p.spr_ladderdown;
        } else if (p.vmove == 0) {
            p.sprite_index = p.spr_ladderidle;
        } else if (p.vmove == -1) {
            p.sprite_index = p.spr_ladderclimb;
        }
    } else {
        if (p.vmove == 1) {
            p.sprite_index = p.spr_stairdown;
        } else if (p.vmove == -1) {
            p.sprite_index = p.spr_stairup;
        } else if (p.sprite_index == p.spr_stairdown) {
            p.sprite_index = p.spr_stairdownidle;
        } else if (p.sprite_index == p.spr_stairup) {
            p.sprite_index = p.spr_stairupidle;
        }
    }

    if (p.in.key_jump) {
        p.enter(PlayerState::jump, p.spr_jump);
        p.movespeed = kWalkTopSpeed;
        p.vsp = kLadderHop;
        // The checks below still run. With on_stairs now 0, a jump in the step that also leaves
        // the ladder takes the hop branch, which sets movespeed to 0.
        leave_ladder(p);
    }

    if (!w.place_meeting(p, p.x, p.y, kLadder)) {
        if (p.on_stairs == 0) {
            // Off the top or bottom of a ladder with a little hop.
            p.enter(PlayerState::jump, p.spr_jump);
            p.movespeed = 0;
            p.vsp = kLadderHop;
        } else if (p.on_stairs == 1) {
            p.enter(PlayerState::normal, p.spr_idle);
            p.movespeed = 0;
            p.vsp = 0;
        }
        leave_ladder(p);
    }

    // Standing on the ground ends a downward climb, except while overlapping a platform, so that a
    // ladder can be climbed down through one.
    if (p.in.key_down && p.onground && !w.place_meeting(p, p.x, p.y, kPlatform)) {
        p.enter(PlayerState::normal, p.spr_idle);
        leave_ladder(p);
    }
}

// The player's own y stays put while climby counts down to it by 6 a step. From 118 with y at 100
// it passes 112 and 106, and control returns on the third step.
void climbbackup(Player& p) {
    p.image_speed = kFrames;
    p.sprite_index = p.spr_ladderclimb;
    p.hsp = 0;
    p.vsp = 0;

    p.climby -= 6;
    p.climbindex += 0.3;

    if (p.climby <= p.y) {
        p.enter(PlayerState::normal, p.spr_idle);
        p.image_alpha = 1;
        p.climbindex = 0;
    }
}

}  // namespace states
}  // namespace vt
