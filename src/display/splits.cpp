#include "display/splits.h"

#include <cmath>
#include <utility>

#include "app/runfile.h"
#include "app/speedrun.h"
#include "display/tutorialtimer.h"
#include "engine/world.h"
#include "world/flow.h"
#include "world/runstate.h"

namespace vt {

namespace {

// The panel's box, right-aligned with the clock below it. Every edge and
// every line of text sits on even pixels, on the art's 2-pixel grid.
constexpr double kRight = 952;
constexpr double kLeft = 738;
constexpr double kBottom = 500;
constexpr double kRowHeight = 22;
constexpr double kPad = 6;
// The splits font's capitals and signs are drawn at the art's own size;
// without it the game font is halved and the signs are drawn as bars.
constexpr const char* kSplitFontChars = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789:.-+";
constexpr double kBackdropAlpha = 0.55;
// The font has no minus or plus: the sign is drawn as bars of the font's
// pixel size.
constexpr double kSignWidth = 8, kSignBar = 2, kSignGap = 4;
constexpr double kDimAlpha = 0.6;

double even(double v) { return 2 * std::floor(v / 2); }

// The splits font, built again whenever the world or its room changed (the
// pictures may have been reloaded), never looked up by name on other frames.
const Font* split_font() {
    static Font font;
    static std::pair<std::uint64_t, std::uint64_t> built_for{0, 0};
    World& w = world();
    if (built_for != std::pair{w.serial(), w.room_entries() + 1}) {
        built_for = {w.serial(), w.room_entries() + 1};
        font = Font{};
        if (const Sprite* s = w.assets().sprite("spr_splitfont")) font = make_sprite_font(*s, kSplitFontChars, true, 0);
    }
    return font.sprite ? &font : nullptr;
}

void sign(Draw& d, double right, double y, bool plus, int color) {
    const double mid = y + 8;
    const double x0 = right - kSignWidth;
    d.rectangle_color(x0, mid, right - 1, mid + kSignBar - 1, color, 1);
    if (plus) {
        const double cx = x0 + kSignWidth / 2 - kSignBar / 2;
        d.rectangle_color(cx, mid - 3, cx + kSignBar - 1, mid + kSignBar + 2, color, 1);
    }
}

// A signed difference right-aligned at `right`.
void delta_text(Draw& d, double right, double y, std::int64_t delta, int color, double alpha, bool glyphs,
                double scale) {
    std::string text = format_delta(delta);
    if (glyphs && delta != 0) text = (delta > 0 ? "+" : "-") + text;
    d.set_halign(HAlign::Right);
    d.text_ext(right, y, text, scale, scale, 0, color, alpha);
    const double w = even(d.string_width(text) * scale);
    if (!glyphs && delta != 0) sign(d, right - w - kSignGap, y, delta > 0, color);
}

}  // namespace

std::string split_label(const std::string& name) {
    std::string out = name;
    for (char& c : out)
        if (c == '_') c = ' ';
    return out;
}

int delta_color(std::int64_t delta, bool gold) {
    if (gold) return kSplitGold;
    return delta > 0 ? kSplitBehind : kSplitAhead;
}

void draw_splits(const Speedrun& s) {
    const RunState& rs = run();
    if (rs.speedruntimer != 1 || noguiroom()) return;
    const TutorialTimer* t = the_tutorialtimer();
    if (!t || !t->active() || t->off == 1 || t->glitch == 1) return;
    const Panel p = s.panel();
    if (p.rows.empty()) return;
    Draw& d = world().draw();
    const Font* small = split_font();
    const double scale = small ? 1 : 0.5;
    const std::size_t lines = p.rows.size() + (p.sum_of_best ? 1 : 0);
    const double top = kBottom - kPad - kRowHeight * static_cast<double>(lines);
    d.rectangle_color(kLeft, top - kPad, kRight, kBottom - 1, c_black, kBackdropAlpha);
    d.set_font(small ? small : &rs.font);
    d.set_valign(VAlign::Top);
    const double name_x = kLeft + kPad, value_x = kRight - kPad;
    double y = top;
    for (const PanelRow& row : p.rows) {
        d.set_halign(HAlign::Left);
        d.text_ext(name_x, y, split_label(row.name), scale, scale, 0, c_white,
                   row.current ? 1 : kDimAlpha);
        if (row.delta && (!row.current || *row.delta > 0)) {
            delta_text(d, value_x, y, *row.delta, delta_color(*row.delta, row.gold), 1, small != nullptr, scale);
        } else if (row.time > 0 || !row.current) {
            d.set_halign(HAlign::Right);
            d.text_ext(value_x, y, format_time(row.time), scale, scale, 0,
                       row.gold ? kSplitGold : c_white, row.current ? kDimAlpha : 1);
        }
        y += kRowHeight;
    }
    if (p.sum_of_best) {
        d.set_halign(HAlign::Left);
        d.text_ext(name_x, y, "Sum of best", scale, scale, 0, c_white, kDimAlpha);
        d.set_halign(HAlign::Right);
        d.text_ext(value_x, y, format_time(*p.sum_of_best), scale, scale, 0, kSplitGold, 1);
    }
    d.set_halign(HAlign::Left);
    d.set_font(&rs.font);
}

}  // namespace vt
