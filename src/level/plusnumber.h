// The number that rises from a taken health pickup for 100 steps.
#pragma once

#include "engine/entity.h"

namespace vt {

VT_KIND(kPlusNumber, "plusnumber");

class PlusNumber : public Entity {
public:
    void on_create() override;
    void on_step() override;
    void on_alarm(int n) override;
};

}  // namespace vt
