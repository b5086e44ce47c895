// The playground's timer: after a minute of free roaming a tutorial knight
// drops in, flashing, so the playground is not quite safe.
#pragma once

#include "engine/entity.h"

namespace vt {

VT_KIND(kAfterDemo, "afterdemo");

class AfterDemo : public Entity {
public:
    void on_create() override;
    void on_alarm(int n) override;
    void on_draw() override {}
};

}  // namespace vt
