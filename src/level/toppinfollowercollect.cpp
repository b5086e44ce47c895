/*
 * Holds a toppin until the player touches it, then records it, spawns a follower above the spot
 * and removes itself. The saveroom record is what on_room_start checks to keep it from coming
 * back, while following_list fixes the new follower's place in the chain. The two sprites, which
 * map properties may replace, pass on to the follower.
 */
#include "level/toppinfollowercollect.h"

#include "audio/sound.h"
#include "enemies/killeffects.h"
#include "engine/world.h"
#include "level/followerparent.h"
#include "player/player.h"
#include "world/runstate.h"

namespace vt {
namespace {

KindDef<ToppinFollowerCollect> toppinfollowercollect_kind{
    kToppinFollowerCollect, {.sprite = "spr_toppinshroom_idle", .collides = {kPlayer1}}};

constexpr Real kFollowerDepth = -4;
constexpr Real kBangDepth = 4;
constexpr Real kRescuePoints = 1000;
// The freed toppin pops up above the spot where it stood.
constexpr Real kRiseOnRescue = 48;

}  // namespace

void ToppinFollowerCollect::on_create() {
    image_speed = 0.25;
    idlespr = sprite_named("spr_toppinshroom_idle");
    walkspr = sprite_named("spr_toppinshroom_walk");
}

bool ToppinFollowerCollect::set_property(const std::string& name, const PropValue& v) {
    if (name == "idlespr" || name == "walkspr") {
        const Sprite* s = world().assets().sprite(v.as_string());
        // An unknown sprite name is answered with false and leaves the previous sprite in place.
        if (s == nullptr) return false;
        (name == "idlespr" ? idlespr : walkspr) = s;
        return true;
    }
    return Entity::set_property(name, v);
}

void ToppinFollowerCollect::on_room_start() {
    if (recorded(run().saveroom, id)) {
        world().remove(this);
        return;
    }
    sprite_index = idlespr;
}

void ToppinFollowerCollect::on_collision(Entity& other) {
    if (dynamic_cast<Player*>(&other) == nullptr) return;
    World& w = world();
    RunState& rs = run();

    rs.saveroom.push_back(id);

    if (auto* f = w.spawn_as<FollowerParent>(kFollowerParent, x, y - kRiseOnRescue,
                                             kFollowerDepth)) {
        rs.following_list.push_back(f->id);
        w.spawn(kBangEffect, f->x, f->y, kBangDepth);
        rs.collect += kRescuePoints;
        f->idlespr = idlespr;
        f->walkspr = walkspr;
        f->sprite_index = idlespr;
        // The new id is already in the list: with two followers before it, size 3 gives pos 2 and
        // the one ahead is entry 1. The first gets pos 0 and kNone, so it trails the player.
        const size_t pos = rs.following_list.size() - 1;
        f->followerpos = static_cast<double>(pos);
        f->followerid = pos == 0 ? kNone : rs.following_list[pos - 1];
    }

    soundeffect("sfx_toppincollect");
    w.remove(this);
}

}  // namespace vt
