// The two hitboxes an enemy carries. The kill hitbox `baddiehitbox` has the
// enemy's shape and lets the player's attacks destroy it; the hurting hitbox
// `forkhitbox` damages the player, and the butcher swings one too. Both
// follow their owner and go once it is gone.
#pragma once

#include "engine/entity.h"

namespace vt {

VT_KIND(kBaddieHitbox, "baddiehitbox");
VT_KIND(kForkHitbox, "forkhitbox");

class BaddieHitbox : public Entity {
public:
    Id baddieID = kNone;

    void on_step() override;
    // Takes the owner's position and facing.
    void follow(const Entity& owner);
};

class ForkHitbox : public Entity {
public:
    Id baddieID = kNone;
    Real vuder = 0;  // 1: the butcher's swing

    void on_step() override;
    void on_collision(Entity& other) override;
    void follow(const Entity& owner);
};

}  // namespace vt
