// The level's enemies. Every enemy kind is a `baddie` with a traits record
// of its own (baddie.cpp keeps the records of all the kinds).
// Enemies never attack by themselves; the hurting and kill hitboxes they
// spawn in their first step do that (see hitboxes.h).
#pragma once

#include <optional>

#include "physics/collision.h"

namespace vt {

VT_KIND(kBaddie, "baddie");
VT_KIND(kForkKnight, "forknight");
VT_KIND(kCheeseSlime, "cheeseslime");
VT_KIND(kOliveFly, "olivefly");
VT_KIND(kTutorialKnight, "tutorialknight");
VT_KIND(kTutorialSlime, "tutorialslime");

struct Sprite;

// What sets one enemy kind apart: the shared walker, the hitboxes, the kill
// and the drawing read it, so a new enemy is one record and its pictures.
struct BaddieTraits {
    enum class Hurts { never, fork, body };
    Real speed = 0;                // walking or flying speed; 0 stands still
    bool turns_at_ledges = false;  // else only walls and hallways turn it
    bool flies = false;            // no gravity, and bobs as it goes
    bool picture_faces_back = false;  // it moves against the way its picture faces
    // Hurts the player with a fork hitbox where its picture holds it, with
    // its whole body, or not at all.
    Hurts hurts = Hurts::never;
    // Points for the kill; a training dummy (0) leaves no gibs either.
    int points = 50;
    const char* corpse = "spr_tutorialslime";  // the corpse's picture
};

class Baddie : public Body {
public:
    Real movespeed = 0;
    Real yscale = 1;
    Real flash = 0;
    const Sprite* deadspr = nullptr;  // the corpse's picture
    Real state = 0;                   // 0, normal, is the only state
    Real hitboxcreate = 0;
    const Sprite* walk_mask = nullptr;  // the player's standing mask
    const BaddieTraits* traits = nullptr;  // set by the kind; never null once created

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

// Registers an enemy kind (at start-up, as a KindDef does): a baddie with
// `traits`, which must outlive the game, drawn with `sprite`.
struct BaddieKind {
    BaddieKind(KindRef kind, const char* sprite, const BaddieTraits& traits);
};

// The state handlers, named after the states.
namespace baddie_states {
void normal(Baddie& b);
}

}  // namespace vt
