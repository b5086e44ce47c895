// The speedrun timer: one persistent controller of kind `tutorialtimer` that
// keeps the run's clock (in the run state) and shows it when the option is on.
#pragma once

#include <string>

#include "engine/entity.h"
#include "engine/real.h"

namespace vt {

class TutorialTimer : public Entity {
public:
    Real started = 0;  // 1 once the clock runs
    Real stop = 0;     // 1 once the clock has stopped (drawn red)
    Real off = 0;      // 1 hides the display
    Real glitch = 0;
    std::string glitchletter, glitchletter2;
    Real letterdecrease = 0;
    Real texty = 505;

    void on_create() override;
    void on_draw() override {}
};

// The timer, or nullptr.
TutorialTimer* the_tutorialtimer();

}  // namespace vt
