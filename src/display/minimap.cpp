#include "display/minimap.h"

#include "engine/world.h"
#include "world/flow.h"

namespace vt {
namespace {

KindDef<Minimap> minimap_kind{"minimap"};

constexpr int kTerrainColor = 4210752;

}  // namespace

void Minimap::setup() {
    World& w = world();
    x = 24;
    y = 16;
    scale = 0.1;
    width = round(w.room_width() * scale);
    height = round(w.room_height() * scale);
    objects_to_draw = {{"wall", kTerrainColor},
                       {"slope", kTerrainColor},
                       {"platform", kTerrainColor},
                       {"player", c_red}};
    background_color = 8421504;
}

void Minimap::on_create() { setup(); }

// The map is sized to each room anew.
void Minimap::on_room_start() { setup(); }

void Minimap::on_draw_gui() {
    if (noguiroom()) return;
    World& w = world();
    Draw& d = w.draw();
    d.rectangle_color(x, y, x + width, y + height, background_color, 1);
    for (const auto& entry : objects_to_draw) {
        // A named copy: older compilers cannot capture a structured binding.
        const int color = entry.second;
        w.for_each(entry.first, [&](Entity& e) {
            const BBox b = e.bbox();
            d.rectangle_color(x + Real(b.left) * scale, y + Real(b.top) * scale,
                              x + Real(b.right) * scale, y + Real(b.bottom) * scale, color, 1);
        });
    }
}

}  // namespace vt
