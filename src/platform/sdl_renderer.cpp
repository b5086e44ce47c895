#include "platform/sdl_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>
#ifdef __linux__
#include <unistd.h>
#endif
#include <string>

namespace vt::platform {

namespace {
// The usual native format of desktop windows.
constexpr Uint32 kDrawFormat = SDL_PIXELFORMAT_ARGB8888;
}  // namespace

namespace {

struct Rgb {
    Uint8 r, g, b;
};
// The game writes colours blue-high, red-low.
Rgb from_bgr(uint32_t c) {
    return {Uint8(c & 0xFF), Uint8((c >> 8) & 0xFF), Uint8((c >> 16) & 0xFF)};
}
Uint8 alpha_byte(double a) { return Uint8(std::lround(std::clamp(a, 0.0, 1.0) * 255.0)); }

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* r, SDL_Texture* canvas, SDL_Surface* surface)
    : r_(r), canvas_(canvas), surface_(surface) {}

SdlRenderer::~SdlRenderer() {
    for (SDL_Texture* t : textures_)
        if (t) SDL_DestroyTexture(t);
    if (canvas_) SDL_DestroyTexture(canvas_);
    if (r_) SDL_DestroyRenderer(r_);
    if (surface_) SDL_FreeSurface(surface_);
}

namespace {
// True when the renderer's OpenGL driver is a CPU rasteriser (llvmpipe,
// softpipe, swrast), as on machines without a GPU.
bool rasterised_on_cpu(SDL_Renderer* r) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(r, &info) != 0 || !info.name) return false;
    const std::string name = info.name;
    if (name.rfind("opengl", 0) != 0) return false;
    using GetString = const unsigned char* (*)(unsigned int);
    auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!get) return false;
    const unsigned char* s = get(0x1F01);  // GL_RENDERER
    if (!s) return false;
    const std::string renderer = reinterpret_cast<const char*>(s);
    for (const char* soft : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
        if (renderer.find(soft) != std::string::npos) return true;
    return false;
}
}  // namespace

std::unique_ptr<SdlRenderer> SdlRenderer::for_window(SDL_Window* window, bool software) {
    // Pixel art stays crisp when the canvas is scaled up to the window.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
#ifdef __linux__
    // Without a GPU device OpenGL would only be emulated on the CPU (and pull
    // a hundred megabytes of driver into memory); go straight to software.
    if (!software && access("/dev/dri", F_OK) != 0) software = true;
#endif
    if (!software) {
        SDL_Renderer* r =
            SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
        if (r && rasterised_on_cpu(r)) {
            // OpenGL emulated on the CPU costs several times what SDL's own
            // software renderer does for a 2D game; prefer the latter.
            SDL_DestroyRenderer(r);
            r = nullptr;
        }
        SDL_Texture* canvas =
            r ? SDL_CreateTexture(r, kDrawFormat, SDL_TEXTUREACCESS_TARGET, kCanvasW, kCanvasH) : nullptr;
        if (canvas) {
            SDL_RenderSetLogicalSize(r, kCanvasW, kCanvasH);
            return std::unique_ptr<SdlRenderer>(new SdlRenderer(r, canvas, nullptr));
        }
        if (r) SDL_DestroyRenderer(r);
    }
    return software_for_window(window);
}

std::unique_ptr<SdlRenderer> SdlRenderer::software_for_window(SDL_Window* window) {
    // The software renderer draws at half size: the art is drawn in 2x2
    // blocks and kept at half size, so every copy is then an unscaled blit
    // of a quarter of the pixels. The frame is drawn into a surface of its
    // own and doubled straight into the window's pixels: SDL's own route
    // (a target texture, a cleared window, a general stretch) cost more
    // than drawing the whole room.
    constexpr double k = 0.5;
    // The window's own pixels, not a texture of another renderer behind them.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, int(kCanvasW * k), int(kCanvasH * k), 32,
                                                    kDrawFormat);
    if (!s) {
        std::fprintf(stderr, "renderer: %s\n", SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
    if (!r) {
        std::fprintf(stderr, "renderer: %s\n", SDL_GetError());
        SDL_FreeSurface(s);
        return nullptr;
    }
    auto out = std::unique_ptr<SdlRenderer>(new SdlRenderer(r, nullptr, s));
    out->window_ = window;
    out->k_ = k;
    return out;
}

SDL_Rect SdlRenderer::letterbox(int w, int h) {
    // As the accelerated renderer's logical size places the canvas: as
    // large as fits, centred.
    const double scale = std::min(double(w) / kCanvasW, double(h) / kCanvasH);
    const int bw = std::max(1, int(kCanvasW * scale)), bh = std::max(1, int(kCanvasH * scale));
    return SDL_Rect{(w - bw) / 2, (h - bh) / 2, bw, bh};
}

void SdlRenderer::window_to_canvas(double& x, double& y) const {
    // The accelerated renderer's logical size has already done this.
    if (!window_) return;
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    if (w <= 0 || h <= 0) return;
    const SDL_Rect b = letterbox(w, h);
    x = (x - b.x) * kCanvasW / b.w;
    y = (y - b.y) * kCanvasH / b.h;
}

namespace {
bool same_layout(Uint32 window_format) {
    // XRGB and ARGB differ only in a byte the window ignores.
    return window_format == kDrawFormat || window_format == SDL_PIXELFORMAT_RGB888;
}
}  // namespace

void SdlRenderer::present_to_window() {
    SDL_RenderFlush(r_);
    SDL_Surface* ws = SDL_GetWindowSurface(window_);
    if (!ws) return;
    const SDL_Rect b = letterbox(ws->w, ws->h);
    // The bands beside the picture; empty at the usual window sizes.
    const Uint32 black = SDL_MapRGB(ws->format, 0, 0, 0);
    const SDL_Rect bands[4] = {{0, 0, ws->w, b.y},
                               {0, b.y + b.h, ws->w, ws->h - b.y - b.h},
                               {0, b.y, b.x, b.h},
                               {b.x + b.w, b.y, ws->w - b.x - b.w, b.h}};
    for (const SDL_Rect& band : bands)
        if (band.w > 0 && band.h > 0) SDL_FillRect(ws, &band, black);
    const int n = b.w / surface_->w;
    if (same_layout(ws->format->format) && n >= 1 && b.w == surface_->w * n && b.h == surface_->h * n &&
        SDL_LockSurface(ws) == 0) {
        // Whole multiples: each pixel becomes an n x n block, one row built
        // and then copied down.
        const auto* src_base = static_cast<const Uint8*>(surface_->pixels);
        auto* dst_base = static_cast<Uint8*>(ws->pixels) + std::size_t(b.y) * std::size_t(ws->pitch) +
                         std::size_t(b.x) * 4;
        const std::size_t row_bytes = std::size_t(b.w) * 4;
        for (int y = 0; y < surface_->h; ++y) {
            const auto* src = reinterpret_cast<const Uint32*>(src_base + std::size_t(y) * std::size_t(surface_->pitch));
            Uint8* row = dst_base + std::size_t(y) * std::size_t(n) * std::size_t(ws->pitch);
            auto* dst = reinterpret_cast<Uint32*>(row);
            if (n == 2) {
                // Each pixel written as one 64-bit pair.
                for (int x = 0; x < surface_->w; ++x) {
                    const Uint64 pair = Uint64(src[x]) * 0x100000001ull;
                    std::memcpy(row + std::size_t(x) * 8, &pair, 8);
                }
            } else {
                for (int x = 0; x < surface_->w; ++x)
                    for (int i = 0; i < n; ++i) dst[x * n + i] = src[x];
            }
            for (int i = 1; i < n; ++i) std::memcpy(row + std::size_t(i) * std::size_t(ws->pitch), row, row_bytes);
        }
        SDL_UnlockSurface(ws);
    } else {
        SDL_Rect dst = b;
        SDL_BlitScaled(surface_, nullptr, ws, &dst);
    }
    SDL_UpdateWindowSurface(window_);
}

std::unique_ptr<SdlRenderer> SdlRenderer::offscreen() {
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormat(0, kCanvasW, kCanvasH, 32, kDrawFormat);
    if (!s) return nullptr;
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
    if (!r) {
        SDL_FreeSurface(s);
        return nullptr;
    }
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(r, nullptr, s));
}

const char* SdlRenderer::driver_name() const {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(r_, &info) == 0 ? info.name : "?";
}

TextureId SdlRenderer::create_texture(const Image& img) {
    if (img.w <= 0 || img.h <= 0 ||
        img.rgba.size() < static_cast<size_t>(img.w) * static_cast<size_t>(img.h) * 4)
        return 0;
    Image copy;
    const Image* px = &img;
    if (!img.prepared) {
        copy = img;
        prepare_image(copy);
        px = &copy;
    }
    // On the software canvas the game copies most pictures itself (see
    // blit), so it needs to reach their pixels.
    const bool direct = surface_ != nullptr;
    SDL_Texture* t = SDL_CreateTexture(r_, kDrawFormat,
                                       direct ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC,
                                       img.w, img.h);
    if (!t) {
        std::fprintf(stderr, "texture %dx%d: %s\n", img.w, img.h, SDL_GetError());
        return 0;
    }
    SDL_UpdateTexture(t, nullptr, px->rgba.data(), img.w * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    textures_.push_back(t);
    opaque_.push_back(px->opaque);
    direct_.emplace_back();
    if (direct) direct_.back() = make_direct(t, *px);
    return static_cast<TextureId>(textures_.size());
}

SdlRenderer::Direct SdlRenderer::make_direct(SDL_Texture* t, const Image& img) {
    Direct d;
    if (img.w > 0xFFFF) return d;
    // The software renderer keeps a texture's pixels in one place for its
    // whole life and hands out that place when locked; anything else (the
    // place moving between two locks) leaves the texture to SDL's copies.
    void* p1 = nullptr;
    void* p2 = nullptr;
    int pitch1 = 0, pitch2 = 0;
    if (SDL_LockTexture(t, nullptr, &p1, &pitch1) != 0) return d;
    SDL_UnlockTexture(t);
    if (SDL_LockTexture(t, nullptr, &p2, &pitch2) != 0) return d;
    SDL_UnlockTexture(t);
    if (p1 != p2 || pitch1 != pitch2 || pitch1 % 4 != 0 || pitch1 < img.w * 4) return d;
    d.px = static_cast<const Uint32*>(p1);
    d.pitch = pitch1 / 4;
    d.w = img.w;
    d.h = img.h;
    // Per row, the runs of pixels that are not fully transparent, each
    // marked when it is fully opaque too: a copy skips the holes of pixel
    // art and copies the solid parts whole.
    const auto* src = reinterpret_cast<const Uint32*>(img.rgba.data());
    d.rows.reserve(static_cast<size_t>(img.h) + 1);
    for (int y = 0; y < img.h; ++y) {
        d.rows.push_back(static_cast<Uint32>(d.runs.size()));
        const Uint32* row = src + static_cast<size_t>(y) * static_cast<size_t>(img.w);
        int x = 0;
        while (x < img.w) {
            while (x < img.w && (row[x] >> 24) == 0) ++x;
            if (x >= img.w) break;
            const int start = x;
            bool solid = true;
            while (x < img.w && (row[x] >> 24) != 0) solid = solid && (row[x] >> 24) == 255, ++x;
            d.runs.push_back(Run{static_cast<Uint16>(start), static_cast<Uint16>(x - start), solid});
        }
    }
    d.rows.push_back(static_cast<Uint32>(d.runs.size()));
    d.rows.shrink_to_fit();
    d.runs.shrink_to_fit();
    return d;
}

void SdlRenderer::prepare_image(Image& img) const {
    if (img.prepared || img.w <= 0 || img.h <= 0 ||
        img.rgba.size() < static_cast<size_t>(img.w) * static_cast<size_t>(img.h) * 4)
        return;
    // Fully opaque pictures (backgrounds, most tiles) can be copied without
    // blending, which the software renderer does several times faster.
    bool opaque = true;
    for (size_t i = 3; i < img.rgba.size() && opaque; i += 4) opaque = img.rgba[i] == 255;
    // Textures, canvas and window share one pixel format, so the software
    // renderer's copies never convert pixels.
    std::vector<uint8_t> px(img.rgba.size());
    SDL_ConvertPixels(img.w, img.h, SDL_PIXELFORMAT_RGBA32, img.rgba.data(), img.w * 4, kDrawFormat,
                      px.data(), img.w * 4);
    img.rgba.swap(px);
    img.opaque = opaque;
    img.prepared = true;
}

void SdlRenderer::destroy_texture(TextureId id) {
    if (id < 1 || id > static_cast<int>(textures_.size())) return;
    SDL_Texture*& t = textures_[static_cast<size_t>(id - 1)];
    if (t) SDL_DestroyTexture(t);
    t = nullptr;
    direct_[static_cast<size_t>(id - 1)] = Direct{};
}

SDL_Rect SdlRenderer::clip_box() const {
    SDL_Rect box{0, 0, surface_->w, surface_->h};
    if (clip_.w > 0 && clip_.h > 0) {
        const SDL_Rect c = scaled_clip();
        SDL_Rect both;
        if (!SDL_IntersectRect(&box, &c, &both)) return SDL_Rect{0, 0, 0, 0};
        box = both;
    }
    return box;
}

namespace {
// s over d at alpha a (0..255), red and blue together, then green: the
// software renderer's own formula, so a copy looks the same whichever does it.
inline Uint32 blend_pixel(Uint32 s, Uint32 d, Uint32 a) {
    const Uint32 s1 = s & 0xff00ff, d1 = d & 0xff00ff;
    const Uint32 rb = (d1 + ((s1 - d1) * a >> 8)) & 0xff00ff;
    const Uint32 s2 = s & 0xff00, d2 = d & 0xff00;
    const Uint32 g = (d2 + ((s2 - d2) * a >> 8)) & 0xff00;
    const Uint32 da = d >> 24;
    return rb | g | ((a + (da * (a ^ 0xFF) >> 8)) << 24);
}
}  // namespace

void SdlRenderer::blit(const Direct& d, bool opaque, Uint8 alpha, const SDL_Rect& src, int dx, int dy) {
    // Clipped to the canvas and the game's clip, in source pixels.
    const SDL_Rect box = clip_box();
    int x0 = std::max(dx, box.x), y0 = std::max(dy, box.y);
    int x1 = std::min(dx + src.w, box.x + box.w), y1 = std::min(dy + src.h, box.y + box.h);
    if (x0 >= x1 || y0 >= y1) return;
    const int sx0 = src.x + (x0 - dx), sx1 = src.x + (x1 - dx);
    // From a source column to its canvas column.
    const int shift = x0 - sx0;
    auto* canvas = static_cast<Uint32*>(surface_->pixels);
    const int cpitch = surface_->pitch / 4;
    for (int y = y0; y < y1; ++y) {
        const int sy = src.y + (y - dy);
        const Uint32* srow = d.px + static_cast<size_t>(sy) * static_cast<size_t>(d.pitch);
        Uint32* const crow = canvas + static_cast<size_t>(y) * static_cast<size_t>(cpitch);
        if (opaque) {
            if (alpha == 255) {
                std::memcpy(crow + x0, srow + sx0, static_cast<size_t>(sx1 - sx0) * 4);
            } else {
                for (int x = sx0; x < sx1; ++x) crow[x + shift] = blend_pixel(srow[x], crow[x + shift], alpha);
            }
            continue;
        }
        for (Uint32 i = d.rows[static_cast<size_t>(sy)]; i < d.rows[static_cast<size_t>(sy) + 1]; ++i) {
            const Run& run = d.runs[i];
            const int a = std::max<int>(run.x, sx0), b = std::min<int>(run.x + run.n, sx1);
            if (a >= b) {
                if (run.x >= sx1) break;
                continue;
            }
            if (run.solid && alpha == 255) {
                for (int x = a; x < b; ++x) crow[x + shift] = (srow[x] & 0x00ffffff) | (crow[x + shift] & 0xff000000);
            } else if (alpha == 255) {
                for (int x = a; x < b; ++x) {
                    const Uint32 p = srow[x], pa = p >> 24;
                    crow[x + shift] = pa == 255 ? (p & 0x00ffffff) | (crow[x + shift] & 0xff000000) : blend_pixel(p, crow[x + shift], pa);
                }
            } else {
                for (int x = a; x < b; ++x) {
                    const Uint32 p = srow[x];
                    crow[x + shift] = blend_pixel(p, crow[x + shift], (p >> 24) * alpha / 255);
                }
            }
        }
    }
}

void SdlRenderer::blend_fill(const SDL_Rect& rect, Uint8 r, Uint8 g, Uint8 b, Uint8 a) {
    SDL_Rect area;
    const SDL_Rect box = clip_box();
    if (!SDL_IntersectRect(&rect, &box, &area)) return;
    // The colour at alpha a over what is there, alpha included: what stays
    // is scaled by (256 - a) / 256, two channels to a multiply, and the
    // colour added premultiplied. Never off by more than one from exact.
    const Uint32 keep = 256u - a;
    const Uint32 add = (Uint32(a) << 24) | ((Uint32(r) * a / 255) << 16) | ((Uint32(g) * a / 255) << 8) |
                       (Uint32(b) * a / 255);
    auto* canvas = static_cast<Uint32*>(surface_->pixels);
    const int cpitch = surface_->pitch / 4;
    for (int y = area.y; y < area.y + area.h; ++y) {
        Uint32* row = canvas + static_cast<size_t>(y) * static_cast<size_t>(cpitch);
        for (int x = area.x; x < area.x + area.w; ++x) {
            const Uint32 p = row[x];
            const Uint32 rb = ((p & 0x00ff00ffu) * keep >> 8) & 0x00ff00ffu;
            const Uint32 ag = (((p >> 8) & 0x00ff00ffu) * keep) & 0xff00ff00u;
            row[x] = (rb | ag) + add;
        }
    }
}

SDL_Rect SdlRenderer::scaled_clip() const {
    return SDL_Rect{static_cast<int>(clip_.x * k_), static_cast<int>(clip_.y * k_),
                    static_cast<int>(clip_.w * k_), static_cast<int>(clip_.h * k_)};
}

void SdlRenderer::apply_clip() {
    const SDL_Rect c = scaled_clip();
    SDL_RenderSetClipRect(r_, clip_.w > 0 && clip_.h > 0 ? &c : nullptr);
}

void SdlRenderer::begin_frame(uint32_t clear_color_bgr) {
    if (!drawing_) return;
    if (canvas_) SDL_SetRenderTarget(r_, canvas_);
    const Rgb c = from_bgr(clear_color_bgr);
    SDL_RenderSetClipRect(r_, nullptr);
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r_, c.r, c.g, c.b, 255);
    SDL_RenderClear(r_);
    // Switching targets drops the clip, but the game's clip outlives frames.
    apply_clip();
}

namespace {

// Sprites magnified a few hundred times (or a view a few pixels wide) reach
// the renderer as destinations of millions of pixels a side; SDL's software
// renderer allocates and walks the whole of a scaled copy, which cost
// gigabytes and seconds a frame and, past the range of its integers,
// crashed. Such a quad is cut to what can show and drawn as two triangles
// whose texture coordinates need not fall on whole pixels (one source pixel
// may cover the whole canvas). Quads well inside the canvas are copied as
// before, so ordinary drawing is unchanged to the pixel.
struct Cut {
    double x0, y0, x1, y1;  // the part kept, in the quad's unturned frame
};

// The unturned quad [x0, x0 + w) x [y0, y0 + h) turning by `angle_deg`
// (clockwise on screen, as SDL turns) around (px, py): the part of it that
// can reach `view`. False when none can.
bool cut_to_view(double x0, double y0, double w, double h, double px, double py, double angle_deg,
                 const SDL_Rect& view, Cut& out) {
    // The view's corners brought back into the unturned frame.
    const double a = angle_deg * std::numbers::pi / 180.0, ca = std::cos(a), sa = std::sin(a);
    double lx = 1e300, ly = 1e300, hx = -1e300, hy = -1e300;
    for (int i = 0; i < 4; ++i) {
        const double vx = view.x + ((i & 1) ? view.w : 0) - px, vy = view.y + ((i & 2) ? view.h : 0) - py;
        const double ux = px + vx * ca + vy * sa, uy = py - vx * sa + vy * ca;
        lx = std::min(lx, ux), hx = std::max(hx, ux), ly = std::min(ly, uy), hy = std::max(hy, uy);
    }
    // A pixel more each way, for the renderer's rounding at the edges.
    out.x0 = std::max(x0, lx - 1), out.x1 = std::min(x0 + w, hx + 1);
    out.y0 = std::max(y0, ly - 1), out.y1 = std::min(y0 + h, hy + 1);
    return out.x0 < out.x1 && out.y0 < out.y1;
}

}  // namespace

void SdlRenderer::draw_quad(const DrawQuad& q) {
    if (!drawing_) return;
    if (q.tex < 1 || q.tex > static_cast<int>(textures_.size())) return;
    SDL_Texture* t = textures_[static_cast<size_t>(q.tex - 1)];
    if (!t || q.sw <= 0 || q.sh <= 0 || q.xscale == 0 || q.yscale == 0 || q.alpha <= 0) return;
    if (!std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.xscale) || !std::isfinite(q.yscale) ||
        !std::isfinite(q.angle))
        return;

    const double ax = std::abs(q.xscale), ay = std::abs(q.yscale);
    // Where the origin lands inside the destination rectangle once flipped.
    const double cx = q.xscale > 0 ? q.ox * ax : (q.sw - q.ox) * ax;
    const double cy = q.yscale > 0 ? q.oy * ay : (q.sh - q.oy) * ay;
    const SDL_Rect src{q.sx, q.sy, q.sw, q.sh};
    const SDL_FRect dst{float((q.x - cx) * k_), float((q.y - cy) * k_), float(q.sw * ax * k_),
                        float(q.sh * ay * k_)};
    const SDL_FPoint centre{float(cx * k_), float(cy * k_)};
    const int flip = (q.xscale < 0 ? SDL_FLIP_HORIZONTAL : 0) | (q.yscale < 0 ? SDL_FLIP_VERTICAL : 0);
    // The hit flash adds the sprite onto itself in white, lighting it up.
    const Rgb c = q.flash ? Rgb{255, 255, 255} : from_bgr(q.color);
    const Uint8 a = alpha_byte(q.alpha);
    const bool opaque = opaque_[static_cast<size_t>(q.tex - 1)];
    const double x0 = (q.x - cx) * k_, y0 = (q.y - cy) * k_, w = q.sw * ax * k_, h = q.sh * ay * k_;
    const double cw = kCanvasW * k_, ch = kCanvasH * k_;
    // Anything turned may reach as far as its diagonal from its origin.
    const double reach = q.angle == 0 ? 0 : std::hypot(w, h);
    if (x0 - reach < -cw || y0 - reach < -ch || x0 + w + reach > 2 * cw || y0 + h + reach > 2 * ch) {
        SDL_Rect view{0, 0, static_cast<int>(cw), static_cast<int>(ch)};
        if (clip_.w > 0 && clip_.h > 0) {
            const SDL_Rect c = scaled_clip(), canvas = view;
            if (!SDL_IntersectRect(&c, &canvas, &view)) return;
        }
        const double px = x0 + cx * k_, py = y0 + cy * k_;
        Cut cut;
        if (!cut_to_view(x0, y0, w, h, px, py, -q.angle, view, cut)) return;
        // Copied in pieces of whole source pixels, each piece at most a
        // canvas across; a single pixel larger than that (one colour
        // throughout) is cut to the kept part itself.
        struct Piece {
            int s0, s1;     // source pixels, in the texture
            double d0, d1;  // destination, unturned
        };
        auto pieces = [](double d0, double len, int s, int n, bool flipped, double k0, double k1, double canvas) {
            std::vector<Piece> out;
            const double per = len / n;
            const int i0 = std::clamp(static_cast<int>(std::floor((k0 - d0) / per)), 0, n);
            const int i1 = std::clamp(static_cast<int>(std::ceil((k1 - d0) / per)), 0, n);
            const int step = static_cast<int>(std::clamp(std::floor(canvas / per), 1.0, double(n)));
            for (int i = i0; i < i1; i += step) {
                const int e = std::min(i + step, i1);
                Piece p{flipped ? s + n - e : s + i, flipped ? s + n - i : s + e, d0 + i * per, d0 + e * per};
                if (e - i == 1) p.d0 = std::max(p.d0, k0), p.d1 = std::min(p.d1, k1);
                out.push_back(p);
            }
            return out;
        };
        const auto cols = pieces(x0, w, q.sx, q.sw, q.xscale < 0, cut.x0, cut.x1, cw);
        const auto rows = pieces(y0, h, q.sy, q.sh, q.yscale < 0, cut.y0, cut.y1, ch);
        SDL_SetTextureBlendMode(t, q.flash ? SDL_BLENDMODE_ADD
                                   : (opaque && a == 255) ? SDL_BLENDMODE_NONE
                                                          : SDL_BLENDMODE_BLEND);
        SDL_SetTextureColorMod(t, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(t, a);
        for (const Piece& pr : rows)
            for (const Piece& pc : cols) {
                const SDL_Rect ps{pc.s0, pr.s0, pc.s1 - pc.s0, pr.s1 - pr.s0};
                const SDL_FRect pd{float(pc.d0), float(pr.d0), float(pc.d1 - pc.d0), float(pr.d1 - pr.d0)};
                const SDL_FPoint pp{float(px - pc.d0), float(py - pr.d0)};
                SDL_RenderCopyExF(r_, t, &ps, &pd, -q.angle, &pp, static_cast<SDL_RendererFlip>(flip));
            }
        return;
    }
    if (surface_ && q.angle == 0 && flip == 0 && !q.flash && c.r == 255 && c.g == 255 && c.b == 255) {
        // The software renderer places a copy at whole pixels, truncated.
        const Direct& d = direct_[static_cast<size_t>(q.tex - 1)];
        if (d.px && static_cast<int>(dst.w) == q.sw && static_cast<int>(dst.h) == q.sh) {
            SDL_Rect sr{0, 0, 0, 0};
            const SDL_Rect whole{0, 0, d.w, d.h};
            if (!SDL_IntersectRect(&src, &whole, &sr)) return;
            // What SDL still holds must land first.
            SDL_RenderFlush(r_);
            blit(d, opaque, a, sr, static_cast<int>(dst.x) + (sr.x - src.x), static_cast<int>(dst.y) + (sr.y - src.y));
            return;
        }
    }
    SDL_SetTextureBlendMode(t, q.flash ? SDL_BLENDMODE_ADD
                               : (opaque && a == 255) ? SDL_BLENDMODE_NONE
                                                      : SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(t, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(t, a);
    if (q.angle == 0 && flip == 0) {
        // The plain copy skips the software renderer's rotate-and-flip path.
        SDL_RenderCopyF(r_, t, &src, &dst);
    } else {
        // SDL turns clockwise on screen; the game's angles turn the other way.
        SDL_RenderCopyExF(r_, t, &src, &dst, -q.angle, &centre, static_cast<SDL_RendererFlip>(flip));
    }
}

void SdlRenderer::fill_rect(double x1, double y1, double x2, double y2, uint32_t color_bgr,
                            double alpha) {
    if (!drawing_ || alpha <= 0) return;
    if (x2 < x1) std::swap(x1, x2);
    if (y2 < y1) std::swap(y1, y2);
    // Held to the canvas, so that no edge leaves the renderer's integers.
    if (!(x1 < kCanvasW && y1 < kCanvasH && x2 > -1 && y2 > -1)) return;
    x1 = std::max(x1, -1.0), y1 = std::max(y1, -1.0);
    x2 = std::min(x2, double(kCanvasW)), y2 = std::min(y2, double(kCanvasH));
    const Rgb c = from_bgr(color_bgr);
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(r_, c.r, c.g, c.b, alpha_byte(alpha));
    // Both edges are inside the rectangle.
    const SDL_FRect rect{float(x1 * k_), float(y1 * k_), float((x2 - x1 + 1) * k_),
                         float((y2 - y1 + 1) * k_)};
    const Uint8 a = alpha_byte(alpha);
    if (surface_ && a < 255) {
        // SDL's blended fill works a pixel at a time through general code;
        // the room's darkness alone is a whole canvas of it.
        SDL_RenderFlush(r_);
        blend_fill(SDL_Rect{static_cast<int>(rect.x), static_cast<int>(rect.y), static_cast<int>(rect.w),
                            static_cast<int>(rect.h)},
                   c.r, c.g, c.b, a);
        return;
    }
    SDL_RenderFillRectF(r_, &rect);
}

void SdlRenderer::set_clip(int x, int y, int w, int h) {
    clip_ = w > 0 && h > 0 ? SDL_Rect{x, y, w, h} : SDL_Rect{0, 0, 0, 0};
    if (drawing_) apply_clip();
}

void SdlRenderer::end_frame() {
    if (!drawing_) return;
    if (window_) {
        present_to_window();
        if (on_present) on_present();
        return;
    }
    if (!canvas_) {
        SDL_RenderFlush(r_);
        return;
    }
    SDL_SetRenderTarget(r_, nullptr);
    SDL_RenderSetClipRect(r_, nullptr);
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r_, 0, 0, 0, 255);
    SDL_RenderClear(r_);
    SDL_SetTextureBlendMode(canvas_, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(r_, canvas_, nullptr, nullptr);
    SDL_RenderPresent(r_);
    if (on_present) on_present();
}

bool SdlRenderer::read_canvas(Image& out) {
    const int cw = static_cast<int>(kCanvasW * k_), ch = static_cast<int>(kCanvasH * k_);
    std::vector<uint8_t> px(size_t(cw) * ch * 4);
    SDL_Texture* before = SDL_GetRenderTarget(r_);
    if (canvas_) SDL_SetRenderTarget(r_, canvas_);
    const int rc = SDL_RenderReadPixels(r_, nullptr, SDL_PIXELFORMAT_RGBA32, px.data(), cw * 4);
    if (canvas_) SDL_SetRenderTarget(r_, before);
    if (rc != 0) return false;
    Image img;
    img.w = kCanvasW;
    img.h = kCanvasH;
    img.rgba.resize(size_t(kCanvasW) * kCanvasH * 4);
    const int f = static_cast<int>(1 / k_);
    const auto* src = reinterpret_cast<const uint32_t*>(px.data());
    auto* dst = reinterpret_cast<uint32_t*>(img.rgba.data());
    for (int y = 0; y < kCanvasH; ++y)
        for (int x = 0; x < kCanvasW; ++x)
            dst[size_t(y) * kCanvasW + x] = src[size_t(y / f) * cw + x / f];
    // The canvas is opaque; screenshots should be too.
    for (size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;
    out = std::move(img);
    return true;
}

}  // namespace vt::platform
