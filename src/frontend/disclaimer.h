// The notice shown before the title screen: kind `disclaimer`.
#pragma once

#include "engine/entity.h"
#include "player/tuning.h"

namespace vt {

VT_KIND(kDisclaimer, "disclaimer");

class Disclaimer : public Entity {
public:
    // Taken from the settings file at creation, not from the bindings: the
    // notice must be passable with the keys the file names.
    int jumpkey = binding::kJump;
    int jumpkeyC = binding::kJumpPad;

    void on_create() override;
    void on_step() override;
    void on_draw() override {}
    void on_draw_gui() override;
};

}  // namespace vt
