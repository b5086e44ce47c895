#include "enemies/baddie.h"

#include <memory>
#include <string_view>

#include "audio/sound.h"
#include "enemies/hitboxes.h"
#include "enemies/hitflash.h"
#include "enemies/killeffects.h"
#include "engine/world.h"
#include "level/hallway.h"
#include "physics/solids.h"
#include "player/player.h"
#include "world/flow.h"
#include "world/runstate.h"

namespace vt {
namespace {

constexpr double kDepth = -2;

constexpr Real kWalkSpeed = 2;
constexpr Real kHitboxDepth = -3;

using Hurts = BaddieTraits::Hurts;

// The kinds. A placed `baddie` is a plain one: it stands, never hurts and
// scores as any kill.
constexpr BaddieTraits kPlainBaddie{};
constexpr BaddieTraits kForkKnightTraits{.speed = kWalkSpeed, .turns_at_ledges = true, .hurts = Hurts::fork,
                                         .corpse = "spr_forknight_dead"};
constexpr BaddieTraits kCheeseSlimeTraits{.speed = kWalkSpeed, .turns_at_ledges = true,
                                          .corpse = "spr_cheeseslime_dead"};
constexpr BaddieTraits kOliveFlyTraits{.speed = kWalkSpeed, .flies = true, .picture_faces_back = true,
                                       .hurts = Hurts::body, .corpse = "spr_olivefly_dead"};
constexpr BaddieTraits kTutorialKnightTraits{.hurts = Hurts::fork, .points = 0, .corpse = "spr_tutorialknight"};
constexpr BaddieTraits kTutorialSlimeTraits{.points = 0};

const BaddieKind kinds[] = {
    {kBaddie, "spr_tutorialslime", kPlainBaddie},
    {kForkKnight, "spr_forknight_walk", kForkKnightTraits},
    {kCheeseSlime, "spr_cheeseslime_walk", kCheeseSlimeTraits},
    {kOliveFly, "spr_olivefly", kOliveFlyTraits},
    {kTutorialKnight, "spr_tutorialknight", kTutorialKnightTraits},
    {kTutorialSlime, "spr_tutorialslime", kTutorialSlimeTraits},
};

// The walkers' look-ahead for the floor: 15 pixels ahead, 31 below.
constexpr Real kLedgeAhead = 15;
constexpr Real kLedgeBelow = 31;

bool wall_beside(const Baddie& b, Real side) {
    return world().place_meeting(b, b.x + side, b.y, kWall);
}

// Enemies never leave a room through a hallway.
bool hallway_ahead(const Baddie& b) { return world().place_meeting(b, b.x + b.hsp, b.y, kHallway); }

bool ground_at(Baddie& b, Real px, Real py) {
    return solid(b, px, py) || world().place_meeting(b, px, py, kPlatform);
}

}  // namespace

BaddieKind::BaddieKind(KindRef kind, const char* sprite, const BaddieTraits& traits) {
    const BaddieTraits* t = &traits;
    KindOptions opts{.sprite = sprite, .depth = kDepth};
    // By name: a kind's index is known only once every kind is in.
    if (std::string_view(kind.name()) != kBaddie.name()) opts.parent = kBaddie;
    // What a kill brings on screen: its effects, and the corpse.
    else opts.spawns = {kStar, kBangEffect, kEnemyGibs, kBaddieDead};
    if (traits.corpse) opts.draws = {traits.corpse};
    KindRegistry::get().add(
        kind.name(),
        [t] {
            auto b = std::make_unique<Baddie>();
            b->traits = t;
            return std::unique_ptr<Entity>(std::move(b));
        },
        opts);
}

void Baddie::on_create() {
    if (traits == nullptr) traits = &kPlainBaddie;
    hsp = 0;
    vsp = 0;
    onground = false;
    grav = traits->flies ? 0 : 0.5;
    movespeed = 0;
    // Mirrored in the room data means facing left. The enemy draws with its
    // facing, so its own scale goes back to 1 (a stretched mask would change
    // how it walks).
    xscale = image_xscale < 0 ? -1 : 1;
    yscale = 1;
    image_xscale = 1;
    image_yscale = 1;
    flash = 0;
    deadspr = sprite_named(traits->corpse);
    state = 0;
    hitboxcreate = 0;
    depth = kDepth;
    walk_mask = sprite_named("spr_player_mask");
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
    if (traits->hurts != Hurts::never) {
        if (auto* fork = w.spawn_as<ForkHitbox>(kForkHitbox, x, y, kHitboxDepth)) {
            fork->baddieID = id;
            if (traits->hurts == Hurts::body) {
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
    if (traits->points > 0) {
        w.spawn(kEnemyGibs, x, y);
        w.spawn(kEnemyGibs, x, y);
        r.collect += traits->points;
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
    if (traits->flies) {
        // Bobs by wall-clock time, so every flier in a room bobs in step.
        draw_flashing(*this, flash, x, y + Wave(-6, 6, 2, 2), xscale, yscale, 0, c_white, 1);
        return;
    }
    draw_flashing(*this, flash, x, y, xscale, yscale, image_angle, image_blend, image_alpha);
}

namespace baddie_states {

void normal(Baddie& b) {
    b.image_speed = 0.25;
    // Every enemy walks with the player's standing mask; its own picture only
    // draws and shapes its kill hitbox.
    b.mask_index = b.walk_mask;

    const BaddieTraits& t = *b.traits;
    if (t.speed == 0) return;
    // The way it goes; a picture facing back goes against its facing.
    const Real dir = t.picture_faces_back ? -b.xscale : b.xscale;
    // The speed set now moves the enemy from the next step on.
    b.hsp = dir * b.movespeed;
    b.movespeed = t.speed;
    if (wall_beside(b, dir) || hallway_ahead(b)) b.xscale = -b.xscale;
    // Looked for on the side the enemy goes after the wall turn.
    if (t.turns_at_ledges) {
        const Real ahead = t.picture_faces_back ? -b.xscale : b.xscale;
        if (!ground_at(b, b.x + ahead * kLedgeAhead, b.y + kLedgeBelow)) b.xscale = -b.xscale;
    }
}

}  // namespace baddie_states

}  // namespace vt
