// What the minimap draws in one overlay pass: its rectangles, in order.
#pragma once

#include <string>
#include <vector>

#include "display/minimap.h"
#include "engine/draw.h"
#include "harness.h"
#include "recording_renderer.h"

namespace vt::test {

// A room 6400 x 1280 with a floor, the player near its left end and a
// minimap, entered and settled for three steps.
inline void start_wide_minimap_room(Harness& h) {
    std::vector<std::string> rows(40, std::string(200, '.'));
    rows[37][12] = 'A';
    rows[39] = std::string(200, '#');
    h.add_ascii_room("butcher_3", rows);
    h.add_object("butcher_3", "minimap", 0, 0);
    h.start("butcher_3");
    h.step(3);
}

inline std::vector<RecordingRenderer::Rect> minimap_rects(Harness& h, Minimap& map) {
    RecordingRenderer rec;
    Draw& d = h.world().draw();
    d.set_renderer(&rec);
    d.begin_gui();
    map.draw_panel();
    d.set_renderer(&h.platform().renderer());
    return rec.rects;
}

}  // namespace vt::test
