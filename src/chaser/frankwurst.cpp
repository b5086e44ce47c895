/*
 * Runs the butcher as a state machine. Each step plays the butcher_4 scene where the room asks for
 * it, calls the handler picked by the state number, then sets depth and mask before
 * collide_monster. Handlers choose speed, facing and picture, and a switch they make is acted on
 * in the next step. Chase and attack hand over to each other through attackcooldown and hitboxID,
 * while the run's saveroom list decides at room start whether he is there at all.
 */
#include "chaser/frankwurst.h"

#include <array>
#include <limits>

#include "audio/music.h"
#include "audio/sound.h"
#include "chaser/hidecrate.h"
#include "enemies/hitboxes.h"
#include "enemies/killeffects.h"
#include "engine/world.h"
#include "physics/solids.h"
#include "player/player.h"
#include "world/rooms.h"
#include "world/runstate.h"

namespace vt {
namespace {


const char* const kFootsteps = "sfx_frankfootsteps";

constexpr Real kWakeSpeed = 4;       // the first chase step after waking up
constexpr Real kChaseSpeed = 8;
constexpr Real kChaseSpeedFast = 9.2;  // butcher_12
constexpr Real kWalkSpeed = 5;
constexpr Real kAttackCooldown = 50;
constexpr Real kStandRange = 18;  // horizontal range at which it stops to swing

// It draws in front of a crate it comes near (the crates are at -7).
constexpr Real kCrateNear = 100;
constexpr Real kDepthNearCrate = -8;
constexpr Real kDepth = -5;

// The butcher_4 scene.
constexpr Real kSceneRange = 335;
constexpr Real kSceneChaseRange = 150;
constexpr Real kSceneWait = 200;
constexpr int kSceneAlarm = 0;

// Lying in wait.
constexpr Real kApproachRange = 575;
constexpr Real kSpotRange = 380;

// Until a handler picks one of its pictures it stands there, as in the
// butcher_4 scene before it walks off.
KindDef<Frankwurst> frankwurst_kind{kFrankwurst, {.sprite = "spr_frankwurst_idle",
                                                   .mask = "spr_player_mask",
                                                   .depth = kDepth.v,
                                                   .collides = {kHideCrate}}};

using Handler = void (*)(Frankwurst&);
// Indexed by the state number, so the order is fixed: 0 dormant, 1 walkout, 2 chase, 3 approach, 4
// attack. A map's state property uses the same numbers.
constexpr std::array<Handler, 5> kHandlers = {
    chaser_states::dormant, chaser_states::walkout, chaser_states::chase,
    chaser_states::approach, chaser_states::attack,
};

void set_slowdown(Real on) {
    if (Music* m = the_music()) m->musSlowdown = on;
}

bool in_view(Real px, Real py) {
    const View& v = world().view();
    return px >= v.x && px <= v.x + v.w && py >= v.y && py <= v.y + v.h;
}

// The swing is kept as an id and looked up each time, so a box removed elsewhere leaves no
// dangling pointer. Null means no swing is out.
ForkHitbox* swing_of(const Frankwurst& f) {
    return dynamic_cast<ForkHitbox*>(world().find_by_id(f.hitboxID));
}

}  // namespace

void start_chase_music() {
    if (Music* m = the_music()) m->mus = "mus_frankchase";
}

// With none of the kind in the room the result is the largest double, so every "nearer than" test
// fails: no player starts nothing, and no crate leaves the normal depth.
Real distance_to_nearest(const Entity& self, KindRef kind) {
    World& w = world();
    Real best = std::numeric_limits<double>::max();
    for (Entity* e : w.all_of(kind)) {
        if (e != &self) best = min(best, w.distance_to_object(self, *e));
    }
    return best;
}

void Frankwurst::on_create() {
    state = 0;
    active = 0;
    alarmed = 0;
    cutscene = 0;
    start = 0;
    attackcooldown = 0;
    movespeed = kWalkSpeed;
    move = 1;
    hitboxID = kNone;
    hsp = 0;
    vsp = 0;
    grav = 0.5;
    onground = false;
    image_speed = 0.25;

    spr_deactivated = sprite_named("spr_frankwurst_deactivated");
    spr_activate = sprite_named("spr_frankwurst_activate");
    spr_chase = sprite_named("spr_frankwurst_chase");
    spr_idle = sprite_named("spr_frankwurst_idle");
    spr_walk = sprite_named("spr_frankwurst_walk");
    spr_attack = sprite_named("spr_frankwurst_attack");
    spr_hitmask = sprite_named("spr_frankwurst_hitmask");
    spr_mask = sprite_named("spr_player_mask");
}

bool Frankwurst::set_property(const std::string& name, const PropValue& v) {
    if (name == "state") {
        state = v.as_number();
        return true;
    }
    if (name == "active") {
        active = v.as_number();
        return true;
    }
    return Body::set_property(name, v);
}

// The outer range starts the wait, the inner one the chase. If the player is first measured at
// 140, both blocks run in one step: the slowdown is set and released again, and the alarm later
// finds alarmed set and does nothing.
void Frankwurst::butcher_4_scene() {
    const Real gap = distance_to_nearest(*this, kPlayer);
    if (gap < kSceneRange && !active) {
        active = 1;
        alarm[kSceneAlarm] = kSceneWait;
        set_slowdown(1);
        // Seen once: it is not there again in this run.
        run().saveroom.push_back(id);
    }
    if (gap < kSceneChaseRange && !alarmed) {
        alarmed = 1;
        set_state(ChaserState::chase);
        image_index = 0;
        set_slowdown(0);
        start_chase_music();
    }
}

void Frankwurst::on_step() {
    // Runs before the handler, so a chase begun by the scene already moves him in this step.
    if (room_rules().chaser_scene) butcher_4_scene();

    const int s = to_int(state);
    // A number outside 0 to 4, which a map can set, runs no handler; depth, mask and collision
    // still follow.
    if (s >= 0 && s < static_cast<int>(kHandlers.size())) kHandlers[static_cast<size_t>(s)](*this);

    depth = distance_to_nearest(*this, kHideCrate) < kCrateNear ? kDepthNearCrate : kDepth;
    mask_index = spr_mask;
    collide_monster(*this);
}

void Frankwurst::on_alarm(int n) {
    if (n != kSceneAlarm || alarmed) return;
    set_state(ChaserState::walkout);
    show(spr_walk);
    // Marks that he is walking off, without which on_outside_view would not remove him.
    cutscene = 1;
}

void Frankwurst::on_collision(Entity& other) {
    // The swing smashes a crate from its third picture on.
    if (!other.is(kHideCrate) || sprite_index != spr_attack || image_index.floor_int() <= 1) return;
    World& w = world();
    if (auto* remains = dynamic_cast<BaddieDead*>(w.spawn(kBaddieDead, x, y))) {
        remains->sprite_index = other.sprite_index;
        remains->image_index = 0;
        remains->hsp = 0;
        remains->image_angle = w.rng().random_range(-360, 0);
    }
    w.remove(&other);
}

void Frankwurst::on_outside_view() {
    // Once alarmed he is chasing and must survive leaving the view.
    if (cutscene && !alarmed && room_rules().chaser_scene) {
        set_slowdown(0);
        world().remove(this);
    }
}

void Frankwurst::on_outside_room() {
    // It drops back in from above the top-left corner.
    if (room_rules().chaser_drops_in) {
        x = 112;
        y = -92;
    }
}

void Frankwurst::on_room_start() {
    if (recorded(run().saveroom, id)) world().remove(this);
}

namespace chaser_states {

void dormant(Frankwurst& f) {
    f.hsp = 0;
    if (room_rules().chaser_scene) return;
    // ChaseTrigger wakes him only by showing spr_activate. That picture is left to play to its
    // last frame here, and then the chase begins; any other picture except the chase one is put
    // back to the sleeping one.
    if (f.sprite_index != f.spr_activate && f.sprite_index != f.spr_chase) {
        f.sprite_index = f.spr_deactivated;
    } else if (at_last_frame(f)) {
        f.show(f.spr_chase);
        f.set_state(ChaserState::chase);
        f.movespeed = kWakeSpeed;
    }
    f.image_speed = 0.25;
}

void walkout(Frankwurst& f) {
    f.hsp = f.move * f.movespeed;
    // An image_xscale of -1 means facing right: move 1 gives hsp 5 and scale -1. Chase and
    // approach rely on the same sign when they multiply the scale by -movespeed.
    if (f.move != 0) f.image_xscale = -f.move;
}

void chase(Frankwurst& f) {
    World& w = world();
    // Counts down only while chasing. Set to 50 after a swing, it reaches 0 in the 50th chase
    // step, the earliest that can swing again.
    f.attackcooldown -= 1;
    // The speed decided in one step moves it in the next.
    f.hsp = f.image_xscale * -f.movespeed;
    f.movespeed = room_rules().chaser_fast ? kChaseSpeedFast : kChaseSpeed;

    Player* p = the_player();
    if (p == nullptr) {
        f.sprite_index = f.spr_chase;
        return;
    }

    // Decided anew each step, because the full speed was just set above; the 0 below overrides it
    // for the next step. The bounds are strict: a player 17 to the side stops him, one 18 away
    // does not.
    const bool stands = (p->x > f.x - kStandRange && p->x < f.x + kStandRange) ||
                        w.place_meeting(f, f.x + 1, f.y, kMonsterWall) ||
                        w.place_meeting(f, f.x - 1, f.y, kMonsterWall);
    if (stands) {
        f.sprite_index = f.spr_idle;
        f.movespeed = 0;
        stop_sound(kFootsteps);
    } else {
        f.sprite_index = f.spr_chase;
    }

    // At equal x the old facing stays, since a sign of 0 would make the scale, and with it the
    // speed, 0.
    if (f.x != p->x) f.image_xscale = -sign(p->x - f.x);

    // Tested 4 pixels to the right whichever way it faces.
    bool swings = false;
    if (w.place_meeting(f, f.x + 4, f.y, *p) && f.attackcooldown <= 0) {
        soundeffect({"sfx_frankattack1", "sfx_frankattack2", "sfx_frankattack3"});
        f.set_state(ChaserState::attack);
        f.show(f.spr_attack);
        stop_sound(kFootsteps);
        swings = true;
    }

    if (stands || swings) return;
    if (!f.onground) {
        // The view is asked only before starting the sound; footsteps already playing go on when
        // he leaves it.
        stop_sound(kFootsteps);
    } else if (!sound_playing(kFootsteps) && in_view(f.x, f.y)) {
        soundeffect(kFootsteps);
    }
}

void approach(Frankwurst& f) {
    World& w = world();
    const Real gap = distance_to_nearest(f, kPlayer);
    if (gap < kApproachRange) {
        f.start = 1;
        f.movespeed = kWalkSpeed;
    }
    // A player standing in a crate is not seen.
    Player* p = the_player();
    // At a gap of 500 he only walks; at 300 he gives chase, unless a crate hides the player.
    if (p != nullptr && gap < kSpotRange && !w.place_meeting(*p, p->x, p->y, kHideCrate)) {
        f.set_state(ChaserState::chase);
        f.image_index = 0;
        start_chase_music();
    }
    // Holds him still until the player first comes near, as on_create leaves him with walking
    // speed.
    if (!f.start) f.movespeed = 0;
    // Once started it walks on the way it faces, wherever the player goes.
    f.hsp = f.image_xscale * -f.movespeed;
}

void attack(Frankwurst& f) {
    World& w = world();
    f.hsp = 0;
    // The box appears from the third picture on, and the lookup keeps a second one from being
    // spawned while the first exists.
    if (f.image_index.floor_int() > 1 && swing_of(f) == nullptr) {
        if (auto* box = w.spawn_as<ForkHitbox>(kForkHitbox, f.x, f.y, 2)) {
            box->baddieID = f.id;
            box->vuder = 1;
            box->sprite_index = f.spr_hitmask;
            box->mask_index = f.spr_hitmask;
            box->follow(f);
            f.hitboxID = box->id;
        }
    }
    if (at_last_frame(f)) {
        f.attackcooldown = kAttackCooldown;
        f.set_state(ChaserState::chase);
        f.image_index = 0;
        // The box goes with the swing, so it cannot hit during the chase that follows.
        if (ForkHitbox* box = swing_of(f)) w.remove(box);
    }
}

}  // namespace chaser_states

}  // namespace vt
