#include "display/parallax.h"

#include <array>

#include "engine/world.h"

namespace vt {
namespace {

KindDef<Parallax> parallax_kind{kParallax};

// A layer follows the camera at `fx` (`fy`) of its speed, so on screen it
// moves at the rest: 1 pins it, 0.1 makes it nearly the world's own pace.
// The far asset layer is centred on a view 125 pixels in from the corner.
struct Layer {
    const char* name;
    double shift;  // subtracted from the view position before scaling
    double fx, fy;
};
constexpr std::array<Layer, 8> kLayers{{
    {"Assets_BG", 125, 0.1, 0.1},
    {"Backgrounds_1", 0, 0.5, 0.5},
    {"Backgrounds_2", 0, 0.4, 0.5},
    {"Backgrounds_3", 0, 0.3, 0.3},
    {"Backgrounds_still1", 0, 1, 1},
    {"Backgrounds_still2", 0, 1, 1},
    {"Backgrounds_stillH1", 0, 0.5, 1},
    {"Backgrounds_stillH2", 0, 0.4, 1},
}};

}  // namespace

void parallax_layers(Real vx, Real vy) {
    World& w = world();
    for (const Layer& l : kLayers) {
        const double ox = (vx.v - l.shift) * l.fx, oy = (vy.v - l.shift) * l.fy;
        if (LiveBackground* b = w.background_layer(l.name)) {
            b->x = ox;
            b->y = oy;
        }
    }
}

void Parallax::on_step() {
    const View& v = world().view();
    parallax_layers(v.x, v.y);
}

}  // namespace vt
