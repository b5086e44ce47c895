// The title screen: kind `pressstart`. It waits for the jump key, lights the
// title up with a flicker, offers start, options and quit, and runs the start
// sequence into the first tutorial room.
#pragma once

#include <cstdint>

#include "engine/entity.h"
#include "engine/real.h"
#include "player/input.h"

namespace vt {

VT_KIND(kPressStart, "pressstart");

struct AssetElement;

class PressStart : public Entity {
public:
    Real lock = 0;         // 1 once the menu has been called up
    Real start = 0;        // 1 once start or quit is chosen: no more input
    Real light = 0;        // 1 once the light-up flicker is over
    Real darkalpha = 0.7;  // the darkness graphic's alpha; its growth ends the game
    Real optselected = -1; // -1 none yet, 0 start, 1 options, 2 quit
    Real os = 0;           // the choice last shown on the lighting graphic
    Real titley = 1020;    // y of the row of choices on the overlay canvas

    InputFlags input;

    void on_create() override;
    void on_step() override;
    void on_alarm(int n) override;
    void on_draw() override {}
    void on_draw_gui() override;

private:
    // The room's two graphics, looked up by name when needed: they live in
    // the room's layers, which are rebuilt on every entry.
    AssetElement* lighting() const;
    AssetElement* darkness() const;
    void show_lighting(bool on) const;
    void on_first_press();
    void on_choice();
    int tapped_choice() const;

    std::int32_t prompt_steps_ = 0;  // steps the title has waited for its first press
};

// The title screen's entity, or nullptr when none is active.
PressStart* the_pressstart();

}  // namespace vt
