/*
 * Turns drawing calls into textured quads and filled rectangles on a renderer. begin_world and
 * begin_gui choose the offset and scale that later calls are mapped through, so the pass has to be
 * begun before anything in it is drawn. Sprite, tiling and text calls all end in quad, which wraps
 * the frame, culls, has the texture loaded and submits; rectangles go straight to the renderer.
 * Text is laid out with a Font whose glyphs are frames of a sprite strip. Colour, alpha, font and
 * alignment carry over from one pass to the next until set again.
 */
#include "engine/draw.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>

#include "engine/assets.h"

namespace vt {

// The exact character wins over its twin, so a font holding both cases never swaps them. The
// position in chars is also the frame number, which is why the order of chars must match the
// strip.
int Font::glyph(unsigned char c) const {
    auto pos = chars.find(static_cast<char>(c));
    if (pos != std::string::npos) return static_cast<int>(pos);
    // A character the font lacks falls back to its other-case twin.
    unsigned char twin = std::isupper(c) ? static_cast<unsigned char>(std::tolower(c))
                                         : static_cast<unsigned char>(std::toupper(c));
    if (twin != c) {
        pos = chars.find(static_cast<char>(twin));
        if (pos != std::string::npos) return static_cast<int>(pos);
    }
    return -1;
}

// The font keeps a pointer to spr, not a copy, so the sprite has to outlive it.
Font make_sprite_font(const Sprite& spr, const std::string& chars, bool proportional, int sep) {
    Font f;
    f.sprite = &spr;
    f.chars = chars;
    f.sep = sep;
    f.height = spr.height;
    // At least 1, so that a strip under 3 pixels high still moves the pen: height 24 gives 8,
    // height 2 gives 1 and not 0.
    f.space = std::max(1, spr.height / 3);
    size_t n = chars.size();
    f.left.assign(n, 0);
    f.width.assign(n, spr.width);
    if (!proportional) return f;
    // Stops at the shorter of the two lists; characters beyond the measured frames keep the full
    // frame width set above.
    for (size_t i = 0; i < n && i < spr.opaque_first.size(); ++i) {
        int first = spr.opaque_first[i], last = spr.opaque_last[i];
        // A negative first column marks a frame with no opaque pixel, which advances like a space.
        if (first < 0) {
            f.width[i] = f.space;
        } else {
            f.left[i] = first;
            // Both columns are inclusive, hence the + 1: opaque from 3 to 9 is 7 wide.
            f.width[i] = last - first + 1;
        }
    }
    return f;
}

void Draw::begin_world(double view_x, double view_y, double view_w, double view_h) {
    gui_ = false;
    vx_ = view_x;
    vy_ = view_y;
    // A view 480 wide gives a scale of 2 on the 960 canvas. An empty view falls back to 1 rather
    // than dividing by zero.
    sx_ = view_w > 0 ? platform::kCanvasW / view_w : 1;
    sy_ = view_h > 0 ? platform::kCanvasH / view_h : 1;
    // Reset here and not in begin_gui, so the count runs on through an overlay pass that follows
    // the world pass.
    quads_ = 0;
}

// With no offset and a scale of 1, to_canvas leaves overlay coordinates as they are.
void Draw::begin_gui() {
    gui_ = true;
    vx_ = vy_ = 0;
    sx_ = sy_ = 1;
}

void Draw::to_canvas(double& x, double& y) const {
    x = (x - vx_) * sx_;
    y = (y - vy_) * sy_;
}

void Draw::quad(const Sprite& s, int frame, double x, double y, double xs, double ys, double ang,
                int color, double alpha) {
    // The frames test also protects the modulo below from a zero divisor.
    if (!r_ || s.frames <= 0) return;
    frame %= s.frames;
    // The remainder keeps the sign of a negative frame: with 4 frames, -1 stays -1 and becomes 3
    // here.
    if (frame < 0) frame += s.frames;
    to_canvas(x, y);
    xs *= sx_;
    ys *= sy_;
    const int ts = s.tex_scale > 0 ? s.tex_scale : 1;
    // On the overlay, art drawn at its own size lands on its own pixel grid:
    // a picture or a glyph half an art pixel off would show its pixels split.
    if (gui_ && ang == 0 && ts > 1 && xs == std::round(xs) && ys == std::round(ys)) {
        // Rounds the picture's edge, not its origin, to a multiple of ts. With ts 2, origin 4 and
        // v 11 the edge is at 7; it moves to 8, so the result is 12.
        auto snap = [ts](double v, double origin) {
            return std::floor((v - origin) / ts + 0.5) * ts + origin;
        };
        x = snap(x, s.xorigin * xs);
        y = snap(y, s.yorigin * ys);
    }
    // Cull what cannot reach the canvas (the software renderer pays per quad).
    double reach = (std::fabs(xs) * s.width + std::fabs(ys) * s.height) * 1.5;
    // Unrotated quads are tested by their exact edges, swapped when a negative scale mirrors them.
    // Rotated ones use a single distance around (x, y): 40 by 20 at scale 1 gives 90.
    if (ang == 0) {
        double l = x - s.xorigin * xs, rr = x + (s.width - s.xorigin) * xs;
        double t = y - s.yorigin * ys, b = y + (s.height - s.yorigin) * ys;
        if (l > rr) std::swap(l, rr);
        if (t > b) std::swap(t, b);
        if (rr < 0 || l > platform::kCanvasW || b < 0 || t > platform::kCanvasH) return;
    } else if (x + reach < 0 || x - reach > platform::kCanvasW || y + reach < 0 ||
               y - reach > platform::kCanvasH) {
        return;
    }
    // Comes after the cull, so a sprite that stays off the canvas is neither loaded nor stamped as
    // drawn.
    if (!s.texture && assets_) assets_->materialize(s);
    s.last_drawn = frame_;
    platform::DrawQuad q;
    q.tex = s.texture;
    if (!q.tex && s.undecodable && assets_) {
        // The stand-in stretched over the frame, origin and all.
        constexpr int kSide = 8;
        q.tex = assets_->standin_texture();
        q.sw = q.sh = kSide;
        q.x = x;
        q.y = y;
        q.ox = static_cast<double>(s.xorigin) * kSide / s.width;
        q.oy = static_cast<double>(s.yorigin) * kSide / s.height;
        q.xscale = xs * s.width / kSide;
        q.yscale = ys * s.height / kSide;
        q.angle = ang;
        q.alpha = alpha;
        ++quads_;
        r_->draw_quad(q);
        return;
    }
    // Source rectangle and origin are in texture pixels, so they are divided by ts and the scale
    // is multiplied by it. A sprite 64 wide with ts 2 reads 32 pixels and draws them at twice the
    // scale, 64 again.
    q.sx = s.frame_sx(frame) / ts;
    q.sy = s.frame_sy(frame) / ts;
    q.sw = s.width / ts;
    q.sh = s.height / ts;
    q.x = x;
    q.y = y;
    q.ox = static_cast<double>(s.xorigin) / ts;
    q.oy = static_cast<double>(s.yorigin) / ts;
    q.xscale = xs * ts;
    q.yscale = ys * ts;
    q.angle = ang;
    q.color = static_cast<uint32_t>(color);
    q.alpha = alpha;
    q.flash = flash_;
    ++quads_;
    r_->draw_quad(q);
}

void Draw::sprite(const Sprite* s, Real frame, Real x, Real y) {
    if (s) quad(*s, to_int(frame), x.v, y.v, 1, 1, 0, c_white, alpha_);
}

// Takes its own alpha; the one from set_alpha is not multiplied in.
void Draw::sprite_ext(const Sprite* s, Real frame, Real x, Real y, Real xscale, Real yscale,
                      Real angle, int color, Real alpha) {
    if (s) quad(*s, to_int(frame), x.v, y.v, xscale.v, yscale.v, angle.v, color, alpha.v);
}

void Draw::sprite_tiled(const Sprite* s, Real frame, Real x, Real y, int color, Real alpha) {
    if (!s || s->width <= 0 || s->height <= 0) return;
    double w = s->width, h = s->height;
    double left = gui_ ? 0 : vx_, top = gui_ ? 0 : vy_;
    // Dividing the canvas by the scale gives back the size of the view in room pixels.
    double vw = platform::kCanvasW / sx_, vh = platform::kCanvasH / sy_;
    double ox = x.v - s->xorigin, oy = y.v - s->yorigin;
    // Steps back to the last tile edge at or before the view's left side, so no gap shows there.
    // With w 64, ox 10 and left 100 the first tile starts at 74.
    double x0 = ox + std::floor((left - ox) / w) * w;
    double y0 = oy + std::floor((top - oy) / h) * h;
    for (double yy = y0; yy < top + vh; yy += h)
        for (double xx = x0; xx < left + vw; xx += w)
            quad(*s, to_int(frame), xx + s->xorigin, yy + s->yorigin, 1, 1, 0, color, alpha.v);
}

// Tiles start exactly at (x1, y1) and are not clipped: across 100 pixels, tiles 64 wide end at
// 128. The sign of a scale is ignored, so nothing is mirrored.
void Draw::sprite_tiled_area(const Sprite* s, Real frame, Real x1, Real y1, Real x2, Real y2,
                             Real xscale, Real yscale, int color, Real alpha) {
    if (!s || s->width <= 0 || s->height <= 0) return;
    double w = s->width * std::fabs(xscale.v), h = s->height * std::fabs(yscale.v);
    // A zero scale would leave the loops below with a step of 0 and no end.
    if (w <= 0 || h <= 0) return;
    for (double yy = y1.v; yy < y2.v; yy += h)
        for (double xx = x1.v; xx < x2.v; xx += w)
            quad(*s, to_int(frame), xx + s->xorigin * std::fabs(xscale.v),
                 yy + s->yorigin * std::fabs(yscale.v), std::fabs(xscale.v), std::fabs(yscale.v), 0,
                 color, alpha.v);
}

void Draw::rectangle_color(Real x1, Real y1, Real x2, Real y2, int color, Real alpha) {
    if (!r_) return;
    double ax = x1.v, ay = y1.v, bx = x2.v, by = y2.v;
    to_canvas(ax, ay);
    to_canvas(bx, by);
    // The corners may come in either order; they are sorted after mapping.
    r_->fill_rect(std::min(ax, bx), std::min(ay, by), std::max(ax, bx), std::max(ay, by),
                  static_cast<uint32_t>(color), alpha.v);
}

void Draw::rectangle(Real x1, Real y1, Real x2, Real y2, bool outline) {
    if (!outline) {
        rectangle_color(x1, y1, x2, y2, color_, alpha_);
        return;
    }
    rectangle_color(x1, y1, x2, y1, color_, alpha_);
    rectangle_color(x1, y2, x2, y2, color_, alpha_);
    rectangle_color(x1, y1, x1, y2, color_, alpha_);
    rectangle_color(x2, y1, x2, y2, color_, alpha_);
}

namespace {
std::vector<std::string> split_lines(const std::string& s) {
    // Starts with one line, so an empty string still counts as a line and "a\n" as two. Carriage
    // returns are dropped, which makes "\r\n" a single break.
    std::vector<std::string> lines(1);
    for (char c : s) {
        if (c == '\n') lines.emplace_back();
        else if (c != '\r') lines.back() += c;
    }
    return lines;
}
// Must advance exactly as the pen does in text_ext, or centred and right-aligned text shifts. The
// separation after the last glyph is counted too.
int line_width(const Font& f, const std::string& line) {
    int w = 0;
    for (unsigned char c : line) {
        int g = f.glyph(c);
        w += (g < 0 ? f.space : f.width[static_cast<size_t>(g)]) + f.sep;
    }
    return w;
}
}  // namespace

int Draw::string_width(const std::string& s) const {
    if (!font_) return 0;
    int best = 0;
    for (auto& l : split_lines(s)) best = std::max(best, line_width(*font_, l));
    return best;
}

int Draw::string_height(const std::string& s) const {
    if (!font_) return 0;
    return static_cast<int>(split_lines(s).size()) * font_->height;
}

void Draw::text(Real x, Real y, const std::string& s) { text_ext(x, y, s, 1, 1, 0, color_, alpha_); }

void Draw::text_transformed(Real x, Real y, const std::string& s, Real xscale, Real yscale,
                            Real angle) {
    text_ext(x, y, s, xscale, yscale, angle, color_, alpha_);
}

void Draw::text_color(Real x, Real y, const std::string& s, int color, Real alpha) {
    text_ext(x, y, s, 1, 1, 0, color, alpha);
}

void Draw::text_ext(Real x, Real y, const std::string& s, Real xscale, Real yscale, Real angle,
                    int color, Real alpha) {
    // Recorded before the font check, so the trace sees overlay text even when no font is set. The
    // list grows until take_texts empties it.
    if (gui_) texts_.push_back({s, x.v, y.v});
    if (!font_ || !font_->sprite) return;
    const Font& f = *font_;
    const Sprite& spr = *f.sprite;
    auto lines = split_lines(s);
    double xs = xscale.v, ys = yscale.v;
    // Three lines of height 20 at scale 1 make 60, so Middle puts the tops at -30, -10 and 10 from
    // y.
    double total_h = static_cast<double>(lines.size()) * f.height * ys;
    double top = y.v;
    if (valign_ == VAlign::Middle) top -= total_h / 2;
    else if (valign_ == VAlign::Bottom) top -= total_h;
    double rad = angle.v * std::numbers::pi / 180.0, ca = std::cos(rad), sa = std::sin(rad);
    for (size_t li = 0; li < lines.size(); ++li) {
        const std::string& line = lines[li];
        double w = line_width(f, line) * xs;
        double dx = 0;
        // Each line is aligned by its own width, not by that of the widest line.
        if (halign_ == HAlign::Center) dx = -w / 2;
        else if (halign_ == HAlign::Right) dx = -w;
        double dy = top - y.v + static_cast<double>(li) * f.height * ys;
        double pen = dx;
        for (unsigned char c : line) {
            int g = f.glyph(c);
            if (g < 0) {
                pen += (f.space + f.sep) * xs;
                continue;
            }
            // Glyph top-left relative to (x, y), rotated counter-clockwise.
            double gx = pen - f.left[static_cast<size_t>(g)] * xs, gy = dy;
            // y grows downwards, hence the sign of sa: at 90 degrees a glyph further along the
            // line (larger gx) ends up higher on the canvas.
            double rx = gx * ca + gy * sa, ry = -gx * sa + gy * ca;
            // quad places a sprite by its origin, so the origin's offset is rotated as well and
            // added to the glyph's top-left corner.
            double ox = spr.xorigin * xs, oy = spr.yorigin * ys;
            double px = x.v + rx + ox * ca + oy * sa, py = y.v + ry - ox * sa + oy * ca;
            quad(spr, g, px, py, xs, ys, angle.v, color, alpha.v);
            pen += (f.width[static_cast<size_t>(g)] + f.sep) * xs;
        }
    }
}

}  // namespace vt
