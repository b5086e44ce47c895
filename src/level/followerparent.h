// A rescued toppin, trailing the player for the rest of the run. Followers
// form a chain in rescue order: each walks where the one ahead of it (the
// player, for the first) stood ten steps before, a little behind it.
#pragma once

#include <deque>

#include "engine/entity.h"
#include "engine/real.h"
#include "player/player.h"

namespace vt {

VT_KIND(kFollowerParent, "followerparent");

struct Sprite;

class FollowerParent : public Entity {
public:
    const Sprite* idlespr = nullptr;
    const Sprite* walkspr = nullptr;
    KindRef followid = kPlayer;  // whose facing, alpha and movement it copies
    Real followerpos = 0;         // its index in following_list
    Id followerid = kNone;        // the follower just ahead; none for the first
    std::deque<Real> followQueue;  // x, y pairs still to walk to, oldest first
    int LAG_STEPS = 10;
    Real followerspace = 0;  // signed spacing factor
    Real maxfollowspace = 1;
    Real x_offs = 25;  // pixels of spacing per unit of followerspace
    Real y_offs = 49;  // drawn this far below its position

    void on_create() override;
    void on_end_step() override;
    void on_room_start() override;
    void on_draw() override;
    void on_destroy() override;
    void on_cleanup() override;
};

// The run reset's end of the chain: every follower goes at once.
void remove_followers();

}  // namespace vt
