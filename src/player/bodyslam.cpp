// The body slam: the wind-up, the fall with its effect, the landing and the
// bounce out of it.
#include "audio/sound.h"
#include "engine/world.h"
#include "level/destroyables.h"
#include "player/effects.h"
#include "player/player.h"
#include "player/tuning.h"

namespace vt::states {

// The speed left by the previous step moves the player now, and the lines after it prepare the
// speed for the next step. On the ground hsp is left as it was. The wind-up ends with its
// animation, whether or not the player has landed.
void bodyslamstart(Player& p) {
    p.stand_mask();
    p.move = p.in.key_left + p.in.key_right;

    if (!p.onground) {
        p.hsp = p.move * p.movespeed;
        if (p.move != p.xscale && p.movespeed != 0) p.movespeed -= 0.05;
        if (solid(p, p.x + p.hsp, p.y)) p.movespeed = 0;
        // Below 7 the gain can overshoot, and the next line starts trimming at once: 6.9 becomes
        // 7.15, then 7.1 within the same step.
        if (p.move != 0 && p.movespeed < 7) p.movespeed += 0.25;
        if (p.movespeed > 7) p.movespeed -= 0.05;
        if (p.move != 0) p.xscale = p.move;
        if (p.image_index.floor_int() > 3) trail(p);
    }

    p.image_speed = 0.4;

    if (at_last_frame(p)) {
        p.enter(PlayerState::bodyslamfall, p.spr_bodyslamfall);
    }
}

void bodyslamfall(Player& p) {
    World& w = world();
    p.stand_mask();
    p.move = p.in.key_left + p.in.key_right;

    if (!p.onground) {
        p.hsp = p.move * p.movespeed;
        // Turning round restarts the speed from 2, but this step still moves at the old speed
        // because hsp is already set.
        if (p.move != 0 && p.xscale != p.move) {
            p.movespeed = 2;
            p.xscale = p.move;
        }
        if (p.movespeed < kWalkTopSpeed) {
            p.movespeed += 0.3;
        } else if (floor(p.movespeed) == kWalkTopSpeed) {
            // An overshoot of less than one unit is snapped back, while a speed further above the
            // top is kept.
            p.movespeed = kWalkTopSpeed;
        }
        // The effect's id is remembered so that a long fast fall has one ring at a time, replaced
        // only once it is gone.
        const Entity* current = w.find_by_id(p.bodyslamefID);
        if (p.vsp > 12 && (current == nullptr || !current->alive())) {
            if (auto* fx = w.spawn_as<BodySlamEffect>(kBodySlamEffect, p.x, p.y, kSlamRingDepth)) {
                fx->playerID = p.id;
                p.bodyslamefID = fx->id;
            }
        }
        trail(p);
    }

    // A block underneath is broken instead of ending the fall.
    if (p.onground && !w.place_meeting(p, p.x, p.y + p.vsp + 6, kDestroyables)) {
        soundeffect("sfx_groundpoundland");
        p.enter(PlayerState::bodyslamland, p.spr_bodyslamland);
    }
}

void bodyslamland(Player& p) {
    p.image_speed = kFrames;
    p.stand_mask();
    p.hsp = 0;

    if (at_last_frame(p)) {
        p.enter(PlayerState::normal, p.spr_idle);
    }

    // The bounce is open only while the fourth frame shows. It is tested after the animation's
    // end, so it wins if both hold.
    if (p.image_index.floor_int() == 3 && p.in.key_jump2) {
        p.enter(PlayerState::jump, p.spr_bodyslambounce);
        p.vsp = -14;
        p.jumpstop = false;
        soundeffect("sfx_jump");
    }
}

}  // namespace vt::states
