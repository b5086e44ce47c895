// What a kill throws about: gibs, stars, the bang and the flying corpse. The
// hurt player throws stars too, and a smashed hiding crate flies off as a
// corpse with the crate's picture.
#pragma once

#include "engine/entity.h"

namespace vt {

VT_KIND(kEnemyGibs, "enemygibs");
VT_KIND(kStar, "star");
VT_KIND(kBangEffect, "bangeffect");
VT_KIND(kBaddieDead, "baddiedead");

// Bits that fly without collision: they fall under their own gravity and
// pass through everything.
class FlyingEffect : public Entity {
public:
    Real hsp = 0, vsp = 0;
    Real grav = 0.5;

protected:
    void fall_step();
};

class EnemyGibs : public FlyingEffect {
public:
    void on_create() override;
    void on_step() override { fall_step(); }
    void on_outside_room() override;
};

class Star : public FlyingEffect {
public:
    void on_create() override;
    void on_step() override { fall_step(); }
    void on_outside_room() override;
};

class BangEffect : public Entity {
public:
    void on_create() override;
    void on_animation_end() override;
};

// The corpse: it flies away from the player, facing it, and falls until its
// room ends.
class BaddieDead : public FlyingEffect {
public:
    Real flash = 1;

    void on_create() override;
    void on_step() override;
    void on_alarm(int n) override;
    void on_draw() override;
};

}  // namespace vt
