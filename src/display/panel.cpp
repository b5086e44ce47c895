/*
 * Paints flat panel rectangles and three nested rings, with right and bottom edges exclusive: 10
 * to 12 covers pixels 10 and 11.
 */
#include "display/panel.h"

#include "engine/world.h"

namespace vt {

void panel_fill(int x1, int y1, int x2, int y2, int color, double alpha) {
    // The renderer's edges are inclusive.
    world().draw().rectangle_color(x1, y1, x2 - 1, y2 - 1, color, alpha);
}

void panel_rings(int x1, int y1, int x2, int y2, double alpha) {
    for (int color : {kPanelOutline, kPanelRim, kPanelInnerLine}) {
        panel_fill(x1, y1, x2, y1 + kArtPixel, color, alpha);
        panel_fill(x1, y2 - kArtPixel, x2, y2, color, alpha);
        // The sides stop short of the top and bottom bars, so no corner is blended twice when
        // alpha is below 1.
        panel_fill(x1, y1 + kArtPixel, x1 + kArtPixel, y2 - kArtPixel, color, alpha);
        panel_fill(x2 - kArtPixel, y1 + kArtPixel, x2, y2 - kArtPixel, color, alpha);
        x1 += kArtPixel;
        y1 += kArtPixel;
        x2 -= kArtPixel;
        y2 -= kArtPixel;
    }
}

}  // namespace vt
