// The minimap: a map of the whole room at the top middle of the overlay,
// terrain in dark grey and the player in red on a grey ground, in a frame
// like the score plate's. The camera draws it with the heads-up display,
// above the room's darkening and below the score and the weapon plate, so
// that a wide map never hides them.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/entity.h"

namespace vt {

VT_KIND(kMinimap, "minimap");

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
    void on_draw_gui() override {}
    // The frame and the map, as the camera's overlay draws them.
    void draw_panel();
    // Once a step the map is shown: fades down while it covers the player
    // or the chaser, back up once clear.
    void fade();

private:
    // Where the map sits on the overlay, at `s` canvas pixels a room pixel;
    // false in a room with no map.
    struct Spot {
        int x, y, w, h;
        double s;
    };
    bool spot(Spot& p) const;
    void setup();
    void gather();
    // Whether an entity of the kind lies under the canvas rectangle.
    bool covers(KindRef kind, int x1, int y1, int x2, int y2) const;
    double shown_ = 0.8;  // the map's opacity as drawn, fading while it covers someone
    std::uint64_t census() const;

    // What each entry found. Scenery boxes are kept, touching ones joined:
    // they change only through World::moved, which moves the census. Other
    // entities (breakable blocks, the player) are measured at every drawing.
    struct Mark {
        Entity* e;
        bool fixed;
        BBox box;
    };
    std::vector<std::vector<Mark>> marks_;
    std::uint64_t census_ = 0;
    bool gathered_ = false;
};

}  // namespace vt
