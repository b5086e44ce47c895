// The machine for tests and tools: no window, no device, and the same
// answers on every run.
#include <cstdint>
#include <cstdio>
#include <memory>

#include "platform/headless_audio.h"
#include "platform/platform.h"
#include "platform/sdl_renderer.h"

namespace vt::platform {

namespace {

// Length of one step in milliseconds at 60 steps a second, about 16.67.
constexpr double kStepMs = 1000.0 / 60.0;

// Accepts everything and draws nothing; counting shows that drawing ran.
class NullRenderer final : public Renderer {
public:
    // Ids count up from 1, so no two textures share one and 0 is not handed out. The pixels are
    // not kept.
    TextureId create_texture(const Image&) override { return ++textures_; }
    void begin_frame(uint32_t) override {}
    void draw_quad(const DrawQuad&) override { ++draws_; }
    void fill_rect(double, double, double, double, uint32_t, double) override { ++draws_; }
    void set_clip(int, int, int, int) override {}
    void end_frame() override { ++frames_; }
    bool read_canvas(Image&) override { return false; }
    std::int64_t draws() const { return draws_; }
    std::int64_t frames() const { return frames_; }

private:
    int textures_ = 0;
    std::int64_t draws_ = 0, frames_ = 0;
};

class HeadlessWindow final : public Window {
public:
    void set_caption(const std::string& text) override { caption_ = text; }
    std::string caption() const override { return caption_; }
    void set_fullscreen(bool on) override { fullscreen_ = on; }
    bool fullscreen() const override { return fullscreen_; }

private:
    std::string caption_;
    bool fullscreen_ = false;
};

// Time moves only through on_step(), so every read within a step gives the same value: 0 before
// the first step, about 1000 ms after 60.
class StepClock final : public Clock {
public:
    double now_ms() const override { return steps_ * kStepMs; }
    void on_step() override { ++steps_; }

private:
    std::int64_t steps_ = 0;  // multiplied, not summed, so no error builds up
};

class HeadlessPlatform final : public Platform {
public:
    explicit HeadlessPlatform(const PlatformOptions& opts) {
        // The canvas is tried only on request and may come back null. The fallback below then
        // fills the gap, so renderer_ is set once the constructor ends, which renderer() relies on
        // when it dereferences it.
        if (opts.headless_canvas) renderer_ = SdlRenderer::offscreen();
        if (!renderer_) {
            // Without the request, the null renderer is the normal choice and nothing is printed.
            if (opts.headless_canvas) std::fprintf(stderr, "offscreen canvas: %s\n", SDL_GetError());
            renderer_ = std::make_unique<NullRenderer>();
        }
    }
    Renderer& renderer() override { return *renderer_; }
    Window& window() override { return window_; }
    Audio& audio() override { return audio_; }
    Clock& clock() override { return clock_; }
    InputState& input() override { return input_; }
    bool pump() override { return true; }
    bool headless() const override { return true; }
    // Returns at once and leaves the clock alone, so a run goes as fast as its steps can be
    // computed.
    void wait_ms(double) override {}

private:
    std::unique_ptr<Renderer> renderer_;
    HeadlessWindow window_;
    HeadlessAudio audio_;
    StepClock clock_;
    InputState input_;
};

}  // namespace

std::unique_ptr<Platform> make_headless_platform(const PlatformOptions& opts) {
    return std::make_unique<HeadlessPlatform>(opts);
}

}  // namespace vt::platform
