// A chair that drops to the floor, bounces once and flies off out of the
// room through everything in its way. Once bounced it is gone for the run.
#pragma once

#include "physics/collision.h"

namespace vt {

VT_KIND(kPepChair, "pepchair");

class PepChair : public Body {
public:
    Real hsp_carry = 0, vsp_carry = 0;
    Real v_velocity = 0;
    Id platformid = kNone;
    Real chairb = 0;  // 1 once it has bounced

    void on_create() override;
    void on_step() override;
    void on_room_start() override;
    void on_outside_room() override;
};

}  // namespace vt
