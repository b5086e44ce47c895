/*
 * Gives the front-end screens a shared look, shared cues and touch targets that match what is
 * drawn. A screen's draw pass lays the backdrop, then its panel if it has one, calls menu_font
 * before its texts and cursor, and ends with menu_font_done. That order matters because these
 * routines change and rely on the world's one Draw state. The tap tests are called from the step
 * instead and work out a text's place from the position and alignment it is drawn with.
 */
#include "frontend/menu.h"

#include <cmath>

#include "display/panel.h"
#include "engine/assets.h"
#include "engine/world.h"
#include "audio/sound.h"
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

// The font and the vertical alignment stay as menu_font set them.
void menu_font_done() {
    Draw& d = world().draw();
    d.set_halign(HAlign::Left);
    d.set_alpha(1);
    d.set_color(c_white);
}

std::string key_hint(int code) { return "[" + keyname(code) + "]"; }

namespace {

// The heading's bright cheese (blue in the high byte).
constexpr int kHeading = 0x7ae2ff;
constexpr double kPanelAlpha = 0.92;
// How much of the pattern shows through the black of a screen's cover.
constexpr double kPatternAlpha = 0.45;
constexpr int kPlateHalfHeight = 18;
constexpr int kPlatePadding = 20;
// The cursor's gap from its text, and its height from the text's top.
constexpr int kCursorGap = 22;
constexpr int kCursorDrop = 14;

// The rings round a plum fill.
void frame(int x1, int y1, int x2, int y2, double alpha) {
    panel_rings(x1, y1, x2, y2, alpha);
    // The fill starts inside the rings, and its opacity scales with the caller's alpha, so a
    // fading panel fades as one.
    panel_fill(x1 + kPanelRings, y1 + kPanelRings, x2 - kPanelRings, y2 - kPanelRings, kPanelPlum,
               alpha * kPanelAlpha);
}

}  // namespace

bool text_tapped(Real x, Real y, const std::string& s, HAlign h) {
    // Most steps no finger lands: nothing to measure then.
    if (!world().input().any_tap()) return false;
    Draw& d = world().draw();
    const Font* before = d.font();
    // Taps are tested outside the draw pass, where another font may be current, so the game font
    // is set for measuring and the old one put back.
    d.set_font(&run().font);
    const double w = d.string_width(s);
    d.set_font(before);
    double left = x.v;
    if (h == HAlign::Center) left -= w / 2;
    else if (h == HAlign::Right) left -= w;
    return row_tapped(left - kTapSide, left + w + kTapSide, y);
}

bool row_tapped(double x1, double x2, Real y) {
    // Bands of rows 50 apart meet without overlapping: y 200 covers 192 to 242, and y 250 begins
    // at 242.
    return world().input().tapped(x1, y.v - kTapAbove, x2, y.v + kTapBelow);
}

bool screen_tapped() { return world().input().any_tap(); }

void menu_backdrop() {
    World& w = world();
    Draw& d = w.draw();
    d.rectangle_color(0, 0, platform::kCanvasW, platform::kCanvasH, c_black, 1);
    if (const Sprite* bg = w.assets().sprite("bg_pause")) {
        // Drifts with the frames drawn, as the pause pattern drifts with its steps.
        const double drift = -static_cast<double>(d.frame() % 64);
        // The offset runs from 0 to -63 and starts over: frame 70 gives -6.
        d.sprite_tiled(bg, 0, drift, drift, c_white, kPatternAlpha);
    }
}

void menu_panel(const MenuPanel& p, Real alpha) {
    frame(p.x1, p.y1, p.x2, p.y2, alpha.v);
    if (!p.heading) return;
    Draw& d = world().draw();
    const Font* keep = d.font();
    d.set_font(&run().font);
    const int half = grid_down(d.string_width(p.heading) / 2.0) + kPlatePadding;
    const int cx = grid_down((p.x1 + p.x2) / 2.0);
    // The plate straddles the panel's top edge: with y1 at 172 it spans 154 to 190, and the
    // heading is drawn at 158.
    frame(cx - half, p.y1 - kPlateHalfHeight, cx + half, p.y1 + kPlateHalfHeight, alpha.v);
    d.set_halign(HAlign::Center);
    d.set_valign(VAlign::Top);
    d.text_color(cx, p.y1 - kPlateHalfHeight + 4, p.heading, kHeading, alpha);
    // Only the font is restored; the alignment stays centred, so menu_font must follow the panel.
    d.set_font(keep);
}

void menu_cursor(Real x, Real y, const std::string& s, HAlign h, Real alpha) {
    World& w = world();
    const Sprite* spr = w.assets().sprite("spr_menucursor");
    if (!spr) return;
    Draw& d = w.draw();
    // Measured in the current font, so menu_font has to be in effect for the cursor to sit at the
    // text's edge.
    const double width = d.string_width(s);
    const double left = h == HAlign::Center ? x.v - width / 2 : h == HAlign::Right ? x.v - width : x.v;
    const double cy = y.v + kCursorDrop;
    d.sprite_ext(spr, 0, left - kCursorGap, cy, 1, 1, 0, c_white, alpha);
    if (h == HAlign::Center)
        d.sprite_ext(spr, 0, left + width + kCursorGap, cy, -1, 1, 0, c_white, alpha);
}

void menu_sound_move() {
    soundeffect("sfx_footstep");
    soundeffect("sfx_menumove");
}
void menu_sound_choose() { soundeffect("sfx_menuchoose"); }
void menu_sound_back() { soundeffect("sfx_menuback"); }

}  // namespace vt
