// The level's enemies. Every enemy kind specialises `baddie`: it runs the
// baddie's creation and then sets its own fields, and shares everything else.
// Enemies never attack by themselves; the hurting and kill hitboxes they
// spawn in their first step do that (see hitboxes.h).
#pragma once

#include <optional>

#include "physics/collision.h"

namespace vt {

struct Sprite;

class Baddie : public Body {
public:
    Real movespeed = 0;
    Real yscale = 1;
    Real flash = 0;
    const Sprite* deadspr = nullptr;  // the corpse's picture
    Real state = 0;                   // 0, normal, is the only state
    Real hitboxcreate = 0;
    const Sprite* walk_mask = nullptr;  // the player's standing mask

    void on_create() override;
    void on_step() override;
    void on_alarm(int n) override;
    void on_destroy() override;
    void on_room_start() override;
    void on_draw() override;
    bool set_property(const std::string& name, const PropValue& v) override;
    std::optional<double> trace_state() const override { return state.v; }

private:
    void create_hitboxes();
};

class ForkKnight : public Baddie {
public:
    void on_create() override;
};

class CheeseSlime : public Baddie {
public:
    void on_create() override;
};

class OliveFly : public Baddie {
public:
    void on_create() override;
    void on_draw() override;
};

class TutorialKnight : public Baddie {
public:
    void on_create() override;
};

// Stands still; its corpse is the baddie's default picture.
class TutorialSlime : public Baddie {};

// The state handlers, named after the states.
namespace baddie_states {
void normal(Baddie& b);
}

}  // namespace vt
