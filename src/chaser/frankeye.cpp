#include "chaser/frankeye.h"

#include <cmath>
#include <numbers>

#include "engine/world.h"
#include "player/player.h"

namespace vt {
namespace {

KindDef<FrankEye> frankeye_kind{kFrankEye, {.sprite = "spr_frankeye"}};

}  // namespace

void FrankEye::on_step() {
    const Player* p = the_player();
    if (p == nullptr) return;
    // Counter-clockwise from the right, with y growing downward.
    double deg = std::atan2(-(p->y - y).v, (p->x - x).v) * 180 / std::numbers::pi;
    if (deg < 0) deg += 360;
    image_angle = deg;
}

}  // namespace vt
