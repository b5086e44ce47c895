// The minimap: a map of the whole room in the top-left corner of the
// overlay, terrain in dark grey and the player in red on a grey ground.
#pragma once

#include <utility>
#include <vector>

#include "engine/entity.h"

namespace vt {

class Minimap : public Entity {
public:
    Real scale = 0.1;  // map units per room pixel
    Real width = 0, height = 0;
    // Kinds drawn, with their colours, in drawing order: later ones on top.
    std::vector<std::pair<KindRef, int>> objects_to_draw;
    int background_color = 8421504;

    void on_create() override;
    void on_room_start() override;
    void on_draw() override {}
    void on_draw_gui() override;

private:
    void setup();
};

}  // namespace vt
