// The speedrun timer: one persistent controller of kind `tutorialtimer` that
// keeps the run's clock (in the run state), starts it in the first room of
// either level, stops it in the end room and shows it when the option is on.
// In the secret room the display breaks up into random characters and goes.
#pragma once

#include <string>

#include "engine/entity.h"
#include "engine/real.h"

namespace vt {

VT_KIND(kTutorialTimer, "tutorialtimer");

class TutorialTimer : public Entity {
public:
    Real started = 0;  // 1 once the clock runs
    Real stop = 0;     // 1 once the clock has stopped (drawn red)
    Real off = 0;      // 1 hides the display
    Real glitch = 0;   // 1 shows the glitch characters instead of the clock
    std::string glitchletter, glitchletter2;  // left and right glitch texts
    Real letterdecrease = 0;                  // the glitch table row that comes next
    Real texty = 505;                         // y of the glitch text

    void on_create() override;
    void on_step() override;
    void on_alarm(int n) override;
    void on_room_start() override;
    void on_draw() override {}
    void on_draw_gui() override;
};

// The timer, or nullptr.
TutorialTimer* the_tutorialtimer();
// Its part of the run reset: idle, shown, its tick off.
void reset_tutorialtimer();

// The clock as the overlay shows it: minutes without a leading zero, then
// two-digit seconds ("1:07"); and the half-size step counter (":09").
std::string clock_text(Real minutes, Real seconds);
std::string clock_steps_text(Real steps);

}  // namespace vt
