// The interface's framed panels, as the score plate wears them: a dark
// outline, a cream rim and a cheese inner line, one art pixel each, drawn
// with filled rectangles that keep to the art's grid of two canvas pixels.
#pragma once

#include <cmath>

namespace vt {

// The interface colours (blue in the high byte).
inline constexpr int kPanelOutline = 0x20101A;
inline constexpr int kPanelRim = 0xEEF5F7;
inline constexpr int kPanelInnerLine = 0x168AC9;
inline constexpr int kPanelPlum = 0x2E1A2A;

// One art pixel on the overlay canvas.
inline constexpr int kArtPixel = 2;
// The three rings together.
inline constexpr int kPanelRings = 3 * kArtPixel;

// A canvas position taken down or up to the art's grid.
inline int grid_down(double v) { return static_cast<int>(std::floor(v / kArtPixel)) * kArtPixel; }
inline int grid_up(double v) { return static_cast<int>(std::ceil(v / kArtPixel)) * kArtPixel; }

// Fills x1 <= x < x2, y1 <= y < y2 on the overlay.
void panel_fill(int x1, int y1, int x2, int y2, int color, double alpha);
// The three rings just inside the rectangle x1 <= x < x2, y1 <= y < y2,
// leaving what they enclose untouched, so a see-through inside stays so.
void panel_rings(int x1, int y1, int x2, int y2, double alpha);

}  // namespace vt
