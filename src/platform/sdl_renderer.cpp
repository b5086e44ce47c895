#include "platform/sdl_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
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
    // A software renderer should present with plain blits too; letting SDL
    // hand the window surface to OpenGL would rasterise every frame twice on
    // machines without a GPU (set below, once the choice is made).
#ifdef __linux__
    // Without a GPU device OpenGL would only be emulated on the CPU (and pull
    // a hundred megabytes of driver into memory); go straight to software.
    if (!software && access("/dev/dri", F_OK) != 0) software = true;
#endif
    if (software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    for (int attempt = software ? 1 : 0; attempt < 2; ++attempt) {
        const Uint32 flags = (attempt == 0 ? SDL_RENDERER_ACCELERATED : SDL_RENDERER_SOFTWARE) |
                             SDL_RENDERER_TARGETTEXTURE;
        SDL_Renderer* r = SDL_CreateRenderer(window, -1, flags);
        if (!r) continue;
        if (attempt == 0 && rasterised_on_cpu(r)) {
            // OpenGL emulated on the CPU costs several times what SDL's own
            // software renderer does for a 2D game; prefer the latter.
            SDL_DestroyRenderer(r);
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
            continue;
        }
        // The software renderer draws at half size: the art is drawn in 2x2
        // blocks and kept at half size, so every copy is then an unscaled
        // blit, a quarter of the pixels, and one doubling per frame.
        const double k = attempt == 1 ? 0.5 : 1.0;
        const int cw = static_cast<int>(kCanvasW * k), ch = static_cast<int>(kCanvasH * k);
        SDL_Texture* canvas = SDL_CreateTexture(r, kDrawFormat, SDL_TEXTUREACCESS_TARGET, cw, ch);
        if (!canvas) {
            SDL_DestroyRenderer(r);
            continue;
        }
        SDL_RenderSetLogicalSize(r, kCanvasW, kCanvasH);
        auto out = std::unique_ptr<SdlRenderer>(new SdlRenderer(r, canvas, nullptr));
        out->k_ = k;
        return out;
    }
    std::fprintf(stderr, "renderer: %s\n", SDL_GetError());
    return nullptr;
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
    SDL_Texture* t = SDL_CreateTexture(r_, kDrawFormat, SDL_TEXTUREACCESS_STATIC, img.w, img.h);
    if (!t) {
        std::fprintf(stderr, "texture %dx%d: %s\n", img.w, img.h, SDL_GetError());
        return 0;
    }
    if (img.prepared) {
        SDL_UpdateTexture(t, nullptr, img.rgba.data(), img.w * 4);
    } else {
        Image copy = img;
        prepare_image(copy);
        SDL_UpdateTexture(t, nullptr, copy.rgba.data(), img.w * 4);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        textures_.push_back(t);
        opaque_.push_back(copy.opaque);
        return static_cast<TextureId>(textures_.size());
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    textures_.push_back(t);
    opaque_.push_back(img.opaque);
    return static_cast<TextureId>(textures_.size());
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
}

void SdlRenderer::apply_clip() {
    SDL_Rect c{static_cast<int>(clip_.x * k_), static_cast<int>(clip_.y * k_),
               static_cast<int>(clip_.w * k_), static_cast<int>(clip_.h * k_)};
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

void SdlRenderer::draw_quad(const DrawQuad& q) {
    if (!drawing_) return;
    if (q.tex < 1 || q.tex > static_cast<int>(textures_.size())) return;
    SDL_Texture* t = textures_[static_cast<size_t>(q.tex - 1)];
    if (!t || q.sw <= 0 || q.sh <= 0 || q.xscale == 0 || q.yscale == 0 || q.alpha <= 0) return;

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
    const Rgb c = from_bgr(color_bgr);
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(r_, c.r, c.g, c.b, alpha_byte(alpha));
    // Both edges are inside the rectangle.
    const SDL_FRect rect{float(x1 * k_), float(y1 * k_), float((x2 - x1 + 1) * k_),
                         float((y2 - y1 + 1) * k_)};
    SDL_RenderFillRectF(r_, &rect);
}

void SdlRenderer::set_clip(int x, int y, int w, int h) {
    clip_ = w > 0 && h > 0 ? SDL_Rect{x, y, w, h} : SDL_Rect{0, 0, 0, 0};
    if (drawing_) apply_clip();
}

void SdlRenderer::end_frame() {
    if (!drawing_) return;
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
