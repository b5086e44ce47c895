#include "level/collecthud.h"

#include "display/camera.h"
#include "engine/world.h"
#include "world/runstate.h"

namespace vt {
namespace {

KindDef<CollectHud> collecthud_kind{kCollectHud, {.depth = -12}};

// The score counter on the screen.
constexpr Real kCounterX = 100, kCounterY = 35;
constexpr Real kSpeed = 24;

}  // namespace

void CollectHud::on_create() {
    image_speed = 0.25;
    const View& v = world().view();
    x -= v.x;
    y -= v.y;
}

void CollectHud::on_step() {
    const Real dx = kCounterX - x, dy = kCounterY - y;
    const Real dist = sqrt(dx * dx + dy * dy);
    if (dist > 0) {
        hsp = dx / dist * kSpeed;
        vsp = dy / dist * kSpeed;
    } else {
        hsp = kSpeed;  // no direction left: the angle-0 default
        vsp = 0;
    }
    x += hsp;
    y += vsp;
    const bool passed = dist <= kSpeed;
    if ((x <= kCounterX && y <= kCounterY) || passed) arrive();
}

void CollectHud::arrive() {
    arrived_ = true;
    run().collect += collectval;
    if (Camera* c = the_camera()) c->collectshake += 10;
    world().remove(this);
}

// A token still in flight when its room ends (a coin grabbed just before a
// hallway at the far edge of the screen) would take its points with it,
// although the coin is gone for the rest of the run. It pays on the way out
// instead, unless the run was reset meanwhile (the coin is then back).
void CollectHud::on_cleanup() {
    if (arrived_ || source == kNone || !recorded(run().saveroom, source)) return;
    arrived_ = true;
    run().collect += collectval;
    if (Camera* c = the_camera()) c->collectshake += 10;
}

void CollectHud::on_draw() {
    if (sprite_index == nullptr) return;
    const View& v = world().view();
    world().draw().sprite_ext(sprite_index, image_index, x + v.x, y + v.y, image_xscale,
                              image_yscale, image_angle, image_blend, image_alpha);
}

}  // namespace vt
