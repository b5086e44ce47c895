/*
 * Moves a follower along the trail of the one ahead of it, or of the player when there is none. At
 * the end of a step it copies the player's facing and alpha, shifts its spacing, appends the
 * leader's current spot to followQueue and takes the oldest pair once the queue is long enough.
 * run().following_list holds the chain's order by id.
 */
#include "level/followerparent.h"

#include <algorithm>

#include "engine/world.h"
#include "player/player.h"
#include "world/runstate.h"

namespace vt {
namespace {

KindDef<FollowerParent> followerparent_kind{
    kFollowerParent, {.sprite = "spr_toppinshroom_idle", .depth = -4, .persistent = true}};

constexpr Real kSpacingStep = 0.12;

}  // namespace

void FollowerParent::on_create() {
    depth = -4;
    image_speed = 0.25;
    idlespr = sprite_named("spr_toppinshroom_idle");
    walkspr = sprite_named("spr_toppinshroom_walk");
    sprite_index = idlespr;
}

void FollowerParent::on_end_step() {
    World& w = world();
    auto* p = dynamic_cast<Player*>(w.find(followid));
    if (p == nullptr) return;

    image_xscale = p->xscale;
    image_alpha = p->image_alpha;
    sprite_index = p->hsp != 0 ? walkspr : idlespr;

    if (image_xscale == 1) {
        // The limit is tested before the step, so the factor ends slightly past it: from 0 it is
        // -0.96 after 8 steps and stops at -1.08 after 9, 27 pixels behind with x_offs at 25.
        if (followerspace > -maxfollowspace) followerspace -= kSpacingStep;
    } else if (image_xscale == -1) {
        if (followerspace < maxfollowspace) followerspace += kSpacingStep;
    }

    Entity* ahead = followerid == kNone ? nullptr : w.find_by_id(followerid);
    if (followerid != kNone && (ahead == nullptr || !ahead->alive())) {
        followerid = kNone;
        ahead = nullptr;
    }
    const Entity& leader = ahead != nullptr ? *ahead : static_cast<const Entity&>(*p);
    followQueue.push_back(round(leader.x + followerspace * x_offs));
    followQueue.push_back(leader.y);

    // With LAG_STEPS at 10 the eleventh step makes 22 values, one pair leaves and 20 stay, so the
    // follower takes its leader's spot of ten steps before.
    if (followQueue.size() > static_cast<size_t>(LAG_STEPS) * 2) {
        Real qx = followQueue.front();
        followQueue.pop_front();
        Real qy = followQueue.front();
        followQueue.pop_front();
        x = qx - image_xscale;
        y = qy;
    }
}

void FollowerParent::on_room_start() {
    // The trail of the last room means nothing here: start again where the
    // player arrives.
    followQueue.clear();
    followerspace = 0;
    if (Entity* p = world().find(followid)) {
        x = p->x;
        y = p->y;
    }
}

void FollowerParent::on_draw() {
    if (sprite_index == nullptr) return;
    world().draw().sprite_ext(sprite_index, image_index, x, y + y_offs, image_xscale, 1,
                              image_angle, image_blend, image_alpha);
}

void FollowerParent::on_destroy() {
    auto& list = run().following_list;
    list.erase(std::remove(list.begin(), list.end(), id), list.end());
    followQueue.clear();
}

void FollowerParent::on_cleanup() { followQueue.clear(); }

void remove_followers() {
    World& w = world();
    if (w.exists(kFollowerParent)) w.remove_all(kFollowerParent);
}

}  // namespace vt
