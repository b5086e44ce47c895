/*
 * Shared helpers for menu screens, which set the text state, draw lines and then restore the
 * state.
 */
#include "frontend/menu.h"

#include "engine/world.h"
#include "frontend/keyname.h"
#include "platform/platform.h"
#include "world/runstate.h"

namespace vt {

void reactivate(KindRef kind) { world().activate(kind); }

bool key_pressed_now(int code) { return world().input().key_pressed(code); }

Real menu_center_x() { return world().view().w / 2; }

void menu_font(HAlign h) {
    Draw& d = world().draw();
    d.set_font(&run().font);
    d.set_halign(h);
    d.set_valign(VAlign::Top);
    d.set_color(c_white);
    d.set_alpha(1);
}

// Dimming is done through alpha alone; the colour stays white.
void menu_text(Real x, Real y, const std::string& s, bool highlighted) {
    world().draw().text_color(x, y, s, c_white, highlighted ? Real(1) : Real(kDimmed));
}

// The font is not restored, so later text must set its own.
void menu_font_done() {
    Draw& d = world().draw();
    d.set_halign(HAlign::Left);
    d.set_alpha(1);
    d.set_color(c_white);
}

std::string key_hint(int code) { return "[" + keyname(code) + "]"; }

// Opaque over the whole canvas, so call it before any text.
void menu_backdrop() {
    world().draw().rectangle_color(0, 0, platform::kCanvasW, platform::kCanvasH, c_black, 1);
}

}  // namespace vt
