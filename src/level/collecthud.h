// The token a collectible turns into: it lives in view coordinates, so it
// keeps its place on the screen while the camera moves, and flies to the
// score counter, where it adds its points.
#pragma once

#include "engine/entity.h"

namespace vt {

VT_KIND(kCollectHud, "collecthud");

class CollectHud : public Entity {
public:
    Real collectval = 10;
    Real hsp = 0, vsp = 0;
    Id source = kNone;  // the collectible it came from

    void on_create() override;
    void on_step() override;
    void on_cleanup() override;
    void on_draw() override;

private:
    void arrive();
    bool arrived_ = false;
};

}  // namespace vt
