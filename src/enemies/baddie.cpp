#include "enemies/baddie.h"

#include "audio/sound.h"
#include "enemies/hitboxes.h"
#include "enemies/hitflash.h"
#include "enemies/killeffects.h"
#include "engine/world.h"
#include "player/player.h"
#include "world/flow.h"
#include "world/runstate.h"

namespace vt {
namespace {

constexpr double kDepth = -2;

KindDef<Baddie> baddie_kind{kBaddie, {.sprite = "spr_tutorialslime",
                                      .depth = kDepth,
                                      .spawns = {kStar, kBangEffect, kEnemyGibs, kBaddieDead}}};
KindDef<ForkKnight> forknight_kind{kForkKnight,
                                   {.parent = kBaddie, .sprite = "spr_forknight_walk", .depth = kDepth}};
KindDef<CheeseSlime> cheeseslime_kind{
    kCheeseSlime, {.parent = kBaddie, .sprite = "spr_cheeseslime_walk", .depth = kDepth}};
KindDef<OliveFly> olivefly_kind{kOliveFly,
                                {.parent = kBaddie, .sprite = "spr_olivefly", .depth = kDepth}};
KindDef<TutorialKnight> tutorialknight_kind{
    kTutorialKnight, {.parent = kBaddie, .sprite = "spr_tutorialknight", .depth = kDepth}};
KindDef<TutorialSlime> tutorialslime_kind{
    kTutorialSlime, {.parent = kBaddie, .sprite = "spr_tutorialslime", .depth = kDepth}};

constexpr Real kWalkSpeed = 2;
constexpr Real kHitboxDepth = -3;
constexpr int kKillPoints = 50;

// The walkers' look-ahead for the floor: 15 pixels ahead, 31 below.
constexpr Real kLedgeAhead = 15;
constexpr Real kLedgeBelow = 31;

bool is_walker(const Baddie& b) { return b.is(kForkKnight) || b.is(kCheeseSlime); }
bool is_dummy(const Baddie& b) { return b.is(kTutorialKnight) || b.is(kTutorialSlime); }

bool wall_beside(const Baddie& b, Real side) {
    return world().place_meeting(b, b.x + side, b.y, kWall);
}

// Enemies never leave a room through a hallway.
bool hallway_ahead(const Baddie& b) { return world().place_meeting(b, b.x + b.hsp, b.y, kHallway); }

bool ground_at(Baddie& b, Real px, Real py) {
    return solid(b, px, py) || world().place_meeting(b, px, py, kPlatform);
}

}  // namespace

void Baddie::on_create() {
    hsp = 0;
    vsp = 0;
    onground = false;
    grav = 0.5;
    movespeed = 0;
    // Mirrored in the room data means facing left. The enemy draws with its
    // facing, so its own scale goes back to 1 (a stretched mask would change
    // how it walks).
    xscale = image_xscale < 0 ? -1 : 1;
    yscale = 1;
    image_xscale = 1;
    image_yscale = 1;
    flash = 0;
    deadspr = sprite_named("spr_tutorialslime");
    state = 0;
    hitboxcreate = 0;
    depth = kDepth;
    walk_mask = sprite_named("spr_player_mask");
}

void ForkKnight::on_create() {
    Baddie::on_create();
    deadspr = sprite_named("spr_forknight_dead");
}

void CheeseSlime::on_create() {
    Baddie::on_create();
    deadspr = sprite_named("spr_cheeseslime_dead");
}

void OliveFly::on_create() {
    Baddie::on_create();
    grav = 0;
    deadspr = sprite_named("spr_olivefly_dead");
}

void TutorialKnight::on_create() {
    Baddie::on_create();
    deadspr = sprite_named("spr_tutorialknight");
}

bool Baddie::set_property(const std::string& name, const PropValue& v) {
    if (name == "deadspr") {
        const Sprite* s = world().assets().sprite(v.as_string());
        if (s == nullptr) return false;
        deadspr = s;
        return true;
    }
    return Body::set_property(name, v);
}

void Baddie::create_hitboxes() {
    World& w = world();
    if (is(kForkKnight) || is(kTutorialKnight) || is(kOliveFly)) {
        if (auto* fork = w.spawn_as<ForkHitbox>(kForkHitbox, x, y, kHitboxDepth)) {
            fork->baddieID = id;
            // The fly hurts with its whole body.
            if (is(kOliveFly)) {
                fork->sprite_index = sprite_index;
                fork->mask_index = mask_index != nullptr ? mask_index : sprite_index;
            }
            fork->follow(*this);
        }
    }
    // Shaped like the enemy as it looks now, room settings included.
    if (auto* kill = w.spawn_as<BaddieHitbox>(kBaddieHitbox, x, y, kHitboxDepth)) {
        kill->baddieID = id;
        kill->sprite_index = sprite_index;
        kill->mask_index = sprite_index;
        kill->follow(*this);
    }
    hitboxcreate = 1;
}

void Baddie::on_step() {
    if (!hitboxcreate) create_hitboxes();
    arm_flash(*this, flash);
    if (state == 0) baddie_states::normal(*this);
    collide(*this);
}

void Baddie::on_alarm(int n) {
    if (n == kFlashAlarm) flash = 0;
}

void Baddie::on_destroy() {
    RunState& r = run();
    // Already dead in this run: this is the quiet removal at room start.
    if (recorded(r.enemyroom, id)) return;
    World& w = world();
    if (!is_dummy(*this)) {
        w.spawn(kEnemyGibs, x, y);
        w.spawn(kEnemyGibs, x, y);
        r.collect += kKillPoints;
    }
    w.spawn(kStar, x, y);
    w.spawn(kStar, x, y);
    w.spawn(kBangEffect, x, y, -5);
    soundeffect({"sfx_kill", "sfx_kill2"});
    if (Entity* corpse = w.spawn(kBaddieDead, x, y)) corpse->sprite_index = deadspr;
    r.enemyroom.push_back(id);
}

void Baddie::on_room_start() {
    if (recorded(run().enemyroom, id)) world().remove(this);
}

void Baddie::on_draw() {
    draw_flashing(*this, flash, x, y, xscale, yscale, image_angle, image_blend, image_alpha);
}

void OliveFly::on_draw() {
    // Bobs by wall-clock time, so every fly in a room bobs in step.
    draw_flashing(*this, flash, x, y + Wave(-6, 6, 2, 2), xscale, yscale, 0, c_white, 1);
}

namespace baddie_states {

void normal(Baddie& b) {
    b.image_speed = 0.25;
    // Every enemy walks with the player's standing mask; its own picture only
    // draws and shapes its kill hitbox.
    b.mask_index = b.walk_mask;

    if (is_walker(b)) {
        // The speed set now moves the enemy from the next step on.
        b.hsp = b.xscale * b.movespeed;
        b.movespeed = kWalkSpeed;
        if ((b.xscale == 1 && wall_beside(b, 1)) || (b.xscale == -1 && wall_beside(b, -1)) ||
            hallway_ahead(b)) {
            b.xscale = -b.xscale;
        }
        // Looked for on the side the enemy faces after the wall turn.
        if (!ground_at(b, b.x + b.xscale * kLedgeAhead, b.y + kLedgeBelow)) b.xscale = -b.xscale;
    } else if (b.is(kOliveFly)) {
        // The fly's picture faces the other way: it flies against its facing.
        b.hsp = b.xscale * -b.movespeed;
        b.movespeed = kWalkSpeed;
        if ((b.xscale == -1 && wall_beside(b, 1)) || (b.xscale == 1 && wall_beside(b, -1)) ||
            hallway_ahead(b)) {
            b.xscale = -b.xscale;
        }
    }
}

}  // namespace baddie_states

}  // namespace vt
