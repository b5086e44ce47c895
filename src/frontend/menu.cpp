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

void menu_text(Real x, Real y, const std::string& s, bool highlighted) {
    world().draw().text_color(x, y, s, c_white, highlighted ? Real(1) : Real(kDimmed));
}

void menu_font_done() {
    Draw& d = world().draw();
    d.set_halign(HAlign::Left);
    d.set_alpha(1);
    d.set_color(c_white);
}

std::string key_hint(int code) { return "[" + keyname(code) + "]"; }

namespace {
// A row's height: the rows of the screens stand 50 apart, so a finger's
// target is most of that.
constexpr double kTapAbove = 8, kTapBelow = 42;
constexpr double kTapSide = 20;
}  // namespace

bool text_tapped(Real x, Real y, const std::string& s, HAlign h) {
    Draw& d = world().draw();
    const Font* before = d.font();
    d.set_font(&run().font);
    const double w = d.string_width(s);
    d.set_font(before);
    double left = x.v;
    if (h == HAlign::Center) left -= w / 2;
    else if (h == HAlign::Right) left -= w;
    return world().input().tapped(left - kTapSide, y.v - kTapAbove, left + w + kTapSide,
                                  y.v + kTapBelow);
}

bool screen_tapped() { return world().input().any_tap(); }

void menu_backdrop() {
    world().draw().rectangle_color(0, 0, platform::kCanvasW, platform::kCanvasH, c_black, 1);
}

}  // namespace vt
