// The canvas drawn with SDL's 2D renderer: one implementation for the window
// and for the offscreen canvas that headless runs use for screenshots.
#pragma once

#include <SDL.h>

#include <functional>
#include <memory>
#include <vector>

#include "platform/platform.h"

namespace vt::platform {

class SdlRenderer final : public Renderer {
public:
    // Draws each frame into a canvas that end_frame scales, letterboxed,
    // into the window: a texture of an accelerated renderer, else a
    // half-size surface of the software renderer. Tries an accelerated
    // renderer first unless `software`; nullptr when no renderer works.
    static std::unique_ptr<SdlRenderer> for_window(SDL_Window* window, bool software);
    // A software renderer on a canvas-sized surface; needs no video device.
    static std::unique_ptr<SdlRenderer> offscreen();
    ~SdlRenderer() override;

    TextureId create_texture(const Image& img) override;
    void prepare_image(Image& img) const override;
    void destroy_texture(TextureId id) override;
    void begin_frame(uint32_t clear_color_bgr) override;
    void draw_quad(const DrawQuad& q) override;
    void fill_rect(double x1, double y1, double x2, double y2, uint32_t color_bgr,
                   double alpha) override;
    void set_clip(int x, int y, int w, int h) override;
    void end_frame() override;
    bool read_canvas(Image& out) override;
    void set_drawing(bool on) override { drawing_ = on; }

    SDL_Renderer* sdl() const { return r_; }
    // Called right after each frame reaches the window.
    std::function<void()> on_present;
    // Turns a mouse position in the window into canvas units.
    void window_to_canvas(double& x, double& y) const;
    // Where a canvas-shaped picture goes in a w x h window: as large as
    // fits, centred.
    static SDL_Rect letterbox(int w, int h);
    const char* driver_name() const;
    // Whether the frame is drawn by the game's own copies into a surface
    // that is doubled into the window.
    bool software_canvas() const { return window_ != nullptr; }

private:
    SdlRenderer(SDL_Renderer* r, SDL_Texture* canvas, SDL_Surface* surface);
    // A texture's pixels as the software canvas copies them itself.
    struct Run {
        Uint16 x, n;  // pixels x .. x + n - 1 of a row are not fully transparent
        bool solid;   // and all fully opaque
    };
    struct Direct {
        const Uint32* px = nullptr;  // null: SDL copies this texture
        int pitch = 0;               // in pixels
        int w = 0, h = 0;
        std::vector<Uint32> rows;    // per row, its first run; one more at the end
        std::vector<Run> runs;
    };
    static std::unique_ptr<SdlRenderer> software_for_window(SDL_Window* window);
    static Direct make_direct(SDL_Texture* t, const Image& img);
    SDL_Rect scaled_clip() const;  // the game's clip in drawing pixels
    SDL_Rect clip_box() const;     // what a copy may touch: the canvas within the clip
    void blit(const Direct& d, bool opaque, Uint8 alpha, const SDL_Rect& src, int dx, int dy);
    void blend_fill(const SDL_Rect& rect, Uint8 r, Uint8 g, Uint8 b, Uint8 a);
    void apply_clip();
    void present_to_window();

    SDL_Renderer* r_;
    SDL_Texture* canvas_;   // windowed: the frame is drawn here
    SDL_Surface* surface_;  // software and offscreen: the frame is drawn here
    SDL_Window* window_ = nullptr;  // software: surface_ is doubled into its pixels
    double k_ = 1;          // drawing size per canvas unit (0.5: half-size canvas)
    std::vector<SDL_Texture*> textures_;
    std::vector<bool> opaque_;            // per texture: every pixel fully opaque
    std::vector<Direct> direct_;          // per texture
    SDL_Rect clip_{0, 0, 0, 0};
    bool drawing_ = true;
};

}  // namespace vt::platform
