// Routines the front-end screens share: reactivating controllers by kind,
// the arrow keys that the menus read directly, and the look of menu texts.
#pragma once

#include <string>

#include "engine/draw.h"
#include "engine/entity.h"
#include "engine/real.h"
#include "player/tuning.h"

namespace vt {

// The menus read the arrow keys themselves, whatever the bindings say.
inline constexpr int kArrowLeft = key::kLeft;
inline constexpr int kArrowUp = key::kUp;
inline constexpr int kArrowRight = key::kRight;
inline constexpr int kArrowDown = key::kDown;

// Alpha of the entries that are not highlighted.
inline constexpr double kDimmed = 0.5;

// Reactivates every entity of the kind (specialised kinds included), found
// through the kind's own list: deactivated entities are invisible to the
// ordinary queries, and a walk over the whole population would make a paused
// step cost as much as the room is big.
void reactivate(KindRef kind);

// The keyboard key went down this step.
bool key_pressed_now(int code);

// Half the view's width: the x on which the screens centre their texts.
Real menu_center_x();

// The game font, white, aligned as asked; every screen starts its texts so.
void menu_font(HAlign h);
// One text of a menu: fully opaque when highlighted, dimmed otherwise.
void menu_text(Real x, Real y, const std::string& s, bool highlighted);
// Leaves the shared drawing state as the next drawer expects it.
void menu_font_done();

// "[KEY]" with the key's name, for the hint lines of the screens.
std::string key_hint(int code);

// A black cover over the whole overlay canvas, with the pause pattern
// drifting dimly in it.
void menu_backdrop();

// The framed panel that holds a screen's entries, with its heading on a
// plate across the top edge. Edges in canvas pixels, on the art's grid.
struct MenuPanel {
    int x1, y1, x2, y2;
    const char* heading;
};
void menu_panel(const MenuPanel& p, Real alpha = 1);

// The slice that points at the highlighted entry, beside a text drawn at
// (x, y) with the alignment given (centred texts get one on either side).
void menu_cursor(Real x, Real y, const std::string& s, HAlign h, Real alpha = 1);

// The menus' cues. A move keeps the footstep that every screen's highlight
// has always played, with the menu's own tick over it.
void menu_sound_move();
void menu_sound_choose();
void menu_sound_back();

// A row's height: the rows of the screens stand 50 apart, so a finger's
// target is most of that; beside a text, the margin a fingertip needs.
inline constexpr double kTapAbove = 8, kTapBelow = 42;
inline constexpr double kTapSide = 20;

// A finger (or a click) landed on a text as menu_text draws it at (x, y) in
// the game font: on its width and its row, with a margin a fingertip needs.
bool text_tapped(Real x, Real y, const std::string& s, HAlign h = HAlign::Center);
// On the row of a text drawn at y, between x1 and x2.
bool row_tapped(double x1, double x2, Real y);
// Anywhere on the canvas.
bool screen_tapped();

}  // namespace vt
