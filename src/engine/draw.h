// Drawing for event handlers: sprites, rectangles and sprite-font text.
//
// In the world pass coordinates are room pixels, mapped through the view onto
// the 960x540 canvas; in the overlay pass (on_draw_gui) they are canvas units.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/real.h"
#include "platform/platform.h"

namespace vt {

struct Sprite;
class Assets;

inline constexpr int c_white = 16777215;
inline constexpr int c_black = 0;
inline constexpr int c_red = 255;
inline constexpr int c_blue = 16711680;
inline constexpr int c_green = 32768;
inline constexpr int c_gray = 8421504;
inline constexpr int c_yellow = 65535;

// A bitmap font made from a sprite strip: character i is frame i.
struct Font {
    const Sprite* sprite = nullptr;
    std::string chars;             // one byte per character
    std::vector<int> left, width;  // per frame: first opaque column, advance
    int space = 0;                 // advance of ' ' (not in any list)
    int sep = 0;
    int height = 0;
    int glyph(unsigned char c) const;  // frame index or -1
};

// Builds a proportional font from a sprite strip. Spaces advance by a third
// of the frame height; characters missing from the list are drawn as their
// other-case twin when that exists, else skipped with a space's advance.
Font make_sprite_font(const Sprite& spr, const std::string& chars, bool proportional, int sep);

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

struct DrawnText {
    std::string text;
    double x, y;
};

class Draw {
public:
    explicit Draw(platform::Renderer* r = nullptr) : r_(r) {}
    void set_renderer(platform::Renderer* r) { r_ = r; }
    // Pictures are uploaded on first use through the assets they came from.
    void set_assets(const Assets* a) { assets_ = a; }
    void next_frame() { ++frame_; }
    uint64_t frame() const { return frame_; }

    // Called by the world around its passes.
    void begin_world(double view_x, double view_y, double view_w, double view_h);
    void begin_gui();
    bool in_gui() const { return gui_; }

    void set_color(int c) { color_ = c; }
    int color() const { return color_; }
    void set_alpha(Real a) { alpha_ = a.v; }
    Real alpha() const { return alpha_; }
    void set_font(const Font* f) { font_ = f; }
    const Font* font() const { return font_; }
    void set_halign(HAlign h) { halign_ = h; }
    void set_valign(VAlign v) { valign_ = v; }
    void set_flash(bool on) { flash_ = on; }  // the hit-flash shader

    void sprite(const Sprite* s, Real frame, Real x, Real y);
    void sprite_ext(const Sprite* s, Real frame, Real x, Real y, Real xscale, Real yscale,
                    Real angle, int color, Real alpha);
    // Repeats the sprite to fill the current view (world) or canvas (overlay),
    // offset so that one copy's origin sits at (x, y).
    void sprite_tiled(const Sprite* s, Real frame, Real x, Real y, int color = c_white,
                      Real alpha = 1);
    // Repeats the sprite to fill a rectangle (x1, y1) to (x2, y2).
    void sprite_tiled_area(const Sprite* s, Real frame, Real x1, Real y1, Real x2, Real y2,
                           Real xscale = 1, Real yscale = 1, int color = c_white, Real alpha = 1);
    void rectangle(Real x1, Real y1, Real x2, Real y2, bool outline = false);
    void rectangle_color(Real x1, Real y1, Real x2, Real y2, int color, Real alpha);

    void text(Real x, Real y, const std::string& s);
    void text_transformed(Real x, Real y, const std::string& s, Real xscale, Real yscale,
                          Real angle);
    void text_color(Real x, Real y, const std::string& s, int color, Real alpha);
    void text_ext(Real x, Real y, const std::string& s, Real xscale, Real yscale, Real angle,
                  int color, Real alpha);
    int string_width(const std::string& s) const;
    int string_height(const std::string& s) const;

    // Texts drawn on the overlay since the last call (trace "texts").
    std::vector<DrawnText> take_texts() { std::vector<DrawnText> t; t.swap(texts_); return t; }
    int quads_drawn() const { return quads_; }

private:
    void quad(const Sprite& s, int frame, double x, double y, double xs, double ys, double ang,
              int color, double alpha);
    void to_canvas(double& x, double& y) const;
    platform::Renderer* r_;
    const Assets* assets_ = nullptr;
    uint64_t frame_ = 1;
    bool gui_ = false;
    double vx_ = 0, vy_ = 0, sx_ = 1, sy_ = 1;  // world -> canvas
    int color_ = c_white;
    double alpha_ = 1;
    const Font* font_ = nullptr;
    HAlign halign_ = HAlign::Left;
    VAlign valign_ = VAlign::Top;
    bool flash_ = false;
    std::vector<DrawnText> texts_;
    int quads_ = 0;
};

}  // namespace vt
