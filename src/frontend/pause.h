// The pause menu: one persistent controller of kind `pause`. Its `pause` field
// tells the rest of the game whether play is frozen.
#pragma once

#include <array>
#include <string>

#include "engine/entity.h"
#include "engine/real.h"
#include "player/input.h"

namespace vt {

VT_KIND(kPause, "pause");

class Pause : public Entity {
public:
    Real pause = 0;  // 1 while paused
    Real select = 0;  // highlighted entry, 0 to 4; kept from one pause to the next
    Real opt1y = 640, opt2y = 640, opt3y = 640, opt4y = 640, opt5y = 640;
    Real selectable = 0;  // 1 once the menu takes input; never cleared again
    Real bgalpha = 0;
    Real pausecooldown = 0;  // pausing needs it at 0 or below
    Real bgx = 0, bgy = 0;   // offset of the tiled background

    InputFlags input;

    void on_create() override;
    void on_step() override;
    void on_alarm(int n) override;
    void on_draw() override {}
    void on_draw_gui() override;

    // Holds everything but the menu and the music still, as opening the menu
    // does; the options screen leaves the world this way when it closes.
    void freeze_world();

private:
    std::array<Real*, 5> entry_y();
    void open();
    void perform(int entry);
    int tapped_entry();
    std::string hint() const;

    bool pause_wanted_ = false;  // the focus went while no pause could open
};

// The pause menu, or nullptr.
Pause* the_pause();

}  // namespace vt
