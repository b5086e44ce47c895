// The canvas drawn with SDL's 2D renderer: one implementation for the window
// and for the offscreen canvas that headless runs use for screenshots.
#pragma once

#include <SDL.h>

#include <memory>
#include <vector>

#include "platform/platform.h"

namespace vt::platform {

class SdlRenderer final : public Renderer {
public:
    // Draws each frame into a canvas-sized texture that end_frame scales,
    // letterboxed, into the window. Tries an accelerated renderer first
    // unless `software`; nullptr when no renderer works at all.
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
    const char* driver_name() const;

private:
    SdlRenderer(SDL_Renderer* r, SDL_Texture* canvas, SDL_Surface* surface);
    void apply_clip();

    SDL_Renderer* r_;
    SDL_Texture* canvas_;   // windowed: the frame is drawn here
    SDL_Surface* surface_;  // offscreen: the frame is drawn here
    double k_ = 1;          // drawing size per canvas unit (0.5: half-size canvas)
    std::vector<SDL_Texture*> textures_;
    std::vector<bool> opaque_;            // per texture: every pixel fully opaque
    SDL_Rect clip_{0, 0, 0, 0};
    bool drawing_ = true;
};

}  // namespace vt::platform
