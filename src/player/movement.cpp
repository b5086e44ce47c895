// Movement rules that several player states share.
#include "audio/sound.h"
#include "engine/world.h"
#include "physics/solids.h"
#include "player/effects.h"
#include "player/player.h"
#include "player/tuning.h"

namespace vt {

// Keeps the speed, jump, slap and dust rules in one place for the state functions, which set move
// before calling them. Speed builds up in movespeed and the states turn it into hsp;
// wall_ahead_stop needs hsp and xscale set as well. Several effects allow one copy at a time, so
// the life of the old one paces the next.
void walk_acceleration(Player& p, Real cap) {
    if (p.move != 0) {
        if (p.movespeed < cap) {
            p.movespeed += 0.5;
        } else if (floor(p.movespeed) == cap) {
            // A half step past the cap snaps back; faster speeds are left to decay.
            p.movespeed = cap;
        }
    } else {
        p.movespeed = 0;
    }
}

void overspeed_decay(Player& p) {
    if (p.movespeed > kRunSpeed) p.movespeed -= 0.1;
}

void walk_animation_speed(Player& p) {
    if (p.movespeed < 2) {
        p.image_speed = kWalkFramesSlow;
    } else if (p.movespeed > 3 && p.movespeed < kWalkTopSpeed) {
        p.image_speed = kWalkFramesStride;
    } else {
        p.image_speed = kWalkFramesFull;
    }
}

// Ends the rise once per jump, with jumpstop as the latch that the states clear at take-off.
// Letting go of jump at vsp -8 leaves -8 / 20 = -0.4; a ceiling sets vsp to grav, but not before
// jumpAnim is over.
void jump_cut(Player& p) {
    if (p.jumpstop) return;
    if (p.in.key_jump2 == 0 && p.vsp < 0.5) {
        p.vsp = p.vsp / 20;
        p.jumpstop = true;
    } else if (solid(p, p.x, p.y - 1) && !p.jumpAnim) {
        p.vsp = p.grav;
        p.jumpstop = true;
    }
}

void slap_sprite(Player& p) {
    const bool walking = p.onground && p.move != 0;
    if (p.slaphand == 1) {
        p.sprite_index = !p.onground ? p.spr_slap1air : (walking ? p.spr_slap1walk : p.spr_slap1);
    } else if (p.slaphand == -1) {
        p.sprite_index = !p.onground ? p.spr_slap2air : (walking ? p.spr_slap2walk : p.spr_slap2);
    }
}

// The sprite is picked before the hand is swapped: slaphand 1 shows a slap1 sprite and leaves -1
// for the next slap.
void slap_start(Player& p) {
    soundeffect("sfx_slap");
    p.enter(PlayerState::slap);
    slap_sprite(p);
    p.slaphand = -p.slaphand;
    p.image_index = 0;
}

void footstep_cloud(Player& p) {
    World& w = world();
    if (w.exists(kWalkCloud) || p.move == 0 || !p.onground) return;
    Entity* cloud = w.spawn(kWalkCloud, p.x, p.y + kCloudDrop, kCloudDepth);
    if (cloud != nullptr) cloud->image_xscale = p.xscale;
}

// The walk's two frames in which a foot comes down.
constexpr int kContactFrames[] = {2, 6};

// stepframe remembers the last frame seen, so a frame shown for several steps sounds once. The
// reset to -1 makes the first frame of a new walk count as fresh.
void walk_footsteps(Player& p) {
    if (p.sprite_index != p.spr_walk || !p.onground) {
        p.stepframe = -1;
        return;
    }
    const Real frame = floor(p.image_index);
    if (frame == p.stepframe) return;
    p.stepframe = frame;
    for (int contact : kContactFrames)
        if (frame == contact) soundeffect("sfx_footstep");
}

void jump_smoke(Player& p) {
    Entity* smoke = world().spawn(kWalkCloud, p.x, p.y + kCloudDrop, kCloudDepth);
    if (smoke == nullptr) return;
    if (const Sprite* s = sprite_named("spr_jumpsmoke")) {
        smoke->sprite_index = s;
        smoke->image_index = 0;
    }
}

// A trail starts at alpha 0.65 and loses 0.1 a step, so it goes on its 7th step and blocks another
// until then. Callers must expect null.
Entity* trail(Player& p) {
    World& w = world();
    if (w.exists(kTrail)) return nullptr;
    Entity* t = w.spawn(kTrail, p.x, p.y, 2);
    if (t == nullptr) return nullptr;
    t->sprite_index = p.sprite_index;
    t->image_speed = p.image_speed;
    t->image_xscale = p.xscale;
    t->image_index = 0;
    return t;
}

void dash_cloud(Player& p) {
    World& w = world();
    if (w.exists(kDashCloud) || !p.onground) return;
    Entity* cloud = w.spawn(kDashCloud, p.x, p.y + kCloudDrop, kCloudDepth);
    if (cloud != nullptr) cloud->image_xscale = p.xscale;
}

bool wall_ahead_stop(Player& p) {
    World& w = world();
    const Real ahead = p.x + sign(p.hsp);
    return solid(p, ahead, p.y) && !w.place_meeting(p, ahead, p.y, kSlope) &&
           p.xscale == p.move && !w.place_meeting(p, p.x, p.y + 1, kSlope);
}

}  // namespace vt
