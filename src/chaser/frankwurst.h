// Vuder, the butcher: a monster that cannot be killed. It sleeps until woken,
// runs at the player, stops close by and swings; in butcher_4 it only shows
// itself and walks off unless the player comes too close. It moves with the
// monster collision family, so levels can fence it in with monster walls.
#pragma once

#include <optional>

#include "physics/collision.h"

namespace vt {

VT_KIND(kFrankwurst, "frankwurst");

struct Sprite;

enum class ChaserState : int { dormant = 0, walkout = 1, chase = 2, approach = 3, attack = 4 };

class Frankwurst : public Body {
public:
    Real state = 0;
    Real active = 0;     // the butcher_4 scene has begun
    Real alarmed = 0;    // the butcher_4 chase has begun
    Real cutscene = 0;   // walking out of the butcher_4 scene
    Real start = 0;      // the approach walk has begun
    Real attackcooldown = 0;
    Real movespeed = 5;
    Real move = 1;  // direction of the walk out
    Id hitboxID = kNone;

    void on_create() override;
    void on_step() override;
    void on_alarm(int n) override;
    void on_collision(Entity& other) override;
    void on_outside_view() override;
    void on_outside_room() override;
    void on_room_start() override;
    bool set_property(const std::string& name, const PropValue& v) override;
    std::optional<double> trace_state() const override { return state.v; }

    // Its pictures, looked up once at creation.
    const Sprite *spr_deactivated = nullptr, *spr_activate = nullptr, *spr_chase = nullptr,
                 *spr_idle = nullptr, *spr_walk = nullptr, *spr_attack = nullptr,
                 *spr_hitmask = nullptr, *spr_mask = nullptr;

    bool in_state(ChaserState s) const { return state == static_cast<int>(s); }
    void set_state(ChaserState s) { state = static_cast<int>(s); }
    // Sets the sprite and restarts its animation.
    void show(const Sprite* s) {
        sprite_index = s;
        image_index = 0;
    }
    // Running, standing in a chase or swinging: no marker moves it then.
    bool chasing() const {
        return sprite_index == spr_chase || sprite_index == spr_attack || sprite_index == spr_idle;
    }

private:
    void butcher_4_scene();
};

// Asks the music director for the chase music.
void start_chase_music();

// The gap between the bounding boxes of `self` and the nearest entity of the
// kind; far beyond any range the game tests when there is none.
Real distance_to_nearest(const Entity& self, KindRef kind);

// The state handlers, named after the states.
namespace chaser_states {
void dormant(Frankwurst& f);
void walkout(Frankwurst& f);
void chase(Frankwurst& f);
void approach(Frankwurst& f);
void attack(Frankwurst& f);
}  // namespace chaser_states

}  // namespace vt
