// Hiding crates: the player standing in one is covered by it and is not seen
// by a butcher lying in wait. The first crate the player comes near in a run
// sounds an alert and shows an arrow pointing down at it.
#pragma once

#include "engine/entity.h"

namespace vt {

VT_KIND(kHideCrate, "hidecrate");

class HideCrate : public Entity {
public:
    Real hide = 0;  // the alert arrow shows
    Real uparrow_ind = 0;

    void on_step() override;
    void on_draw() override;
};

}  // namespace vt
