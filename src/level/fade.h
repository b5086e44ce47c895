// The sliding cover: a black picture that moves up off the screen when play
// begins. The one in PP_1 slides only on the run's first visit.
#pragma once

#include "engine/entity.h"

namespace vt {

VT_KIND(kFade, "fade");

class Fade : public Entity {
public:
    Real stop = 0;  // while 0 it moves up

    void on_create() override;
    void on_step() override;
    void on_alarm(int n) override;
    void on_room_start() override;
};

}  // namespace vt
