// The narrow boundary between the game and the machine.
//
// Everything the game needs from the outside world goes through these small
// interfaces. Each has an SDL2 implementation (sdl_*.cpp) and a headless one
// (headless_*.cpp) that has no window and no device, is fully deterministic and
// records what the game asked of it, so tests and tools can drive the game.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/input.h"

namespace vt::platform {

// Overlay canvas: every screen layout of the game is on this fixed size.
inline constexpr int kCanvasW = 960;
inline constexpr int kCanvasH = 540;

struct Image {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;  // w * h * 4 bytes, row-major, straight alpha
    // Set by Renderer::prepare_image: `rgba` then holds the renderer's own
    // pixel layout, and `opaque` says whether every pixel is fully opaque.
    bool prepared = false;
    bool opaque = false;
};

using TextureId = int;  // 0 is "no texture"

// One textured quad in canvas coordinates. The source rectangle's origin
// (ox, oy) is placed at (x, y); the quad is scaled by (xscale, yscale)
// (negative flips) and rotated by angle degrees counter-clockwise around the
// origin.
struct DrawQuad {
    TextureId tex = 0;
    int sx = 0, sy = 0, sw = 0, sh = 0;  // source rectangle in the texture
    double x = 0, y = 0;                 // canvas position of the origin
    double ox = 0, oy = 0;               // origin inside the source rectangle
    double xscale = 1, yscale = 1;
    double angle = 0;
    uint32_t color = 0xFFFFFF;  // blend colour, game encoding: 0xBBGGRR
    double alpha = 1;
    bool flash = false;  // draw as a bright white silhouette (hit flash)
};

class Renderer {
public:
    virtual ~Renderer() = default;
    virtual TextureId create_texture(const Image& img) = 0;
    // Readies pixels for create_texture on any thread, so that the upload
    // itself is only a copy. Does nothing where there is nothing to ready.
    virtual void prepare_image(Image& /*img*/) const {}
    // Frees a texture made at run time (baked tile chunks); ids are not reused.
    virtual void destroy_texture(TextureId /*id*/) {}
    virtual void begin_frame(uint32_t clear_color_bgr) = 0;
    virtual void draw_quad(const DrawQuad& q) = 0;
    // Filled axis-aligned rectangle in canvas coordinates, edges inclusive.
    virtual void fill_rect(double x1, double y1, double x2, double y2, uint32_t color_bgr,
                           double alpha) = 0;
    // Restrict drawing to a canvas rectangle (w <= 0 clears the clip).
    virtual void set_clip(int x, int y, int w, int h) = 0;
    virtual void end_frame() = 0;  // present
    // The last finished frame at canvas resolution. False when unsupported.
    virtual bool read_canvas(Image& out) = 0;
    // While off, frames are not drawn (textures and the clip still follow
    // the game), so a run that only wants its last frame pays for one.
    virtual void set_drawing(bool /*on*/) {}
};

class Window {
public:
    virtual ~Window() = default;
    virtual void set_caption(const std::string& text) = 0;
    virtual std::string caption() const = 0;
    virtual void set_fullscreen(bool on) = 0;
    virtual bool fullscreen() const = 0;
};

// Sounds and music. Handles: a sound id identifies an asset (all its playing
// instances), an instance id one playing voice; both are > 0, 0 is "none".
// Instance ids count up from kFirstInstanceId and are never reused, so any
// smaller id names a sound.
inline constexpr int kFirstInstanceId = 1 << 20;

struct SoundDesc {
    std::string name;
    std::string file;  // absolute or data-relative path; empty for silence
    int group = 0;     // 0 effects, 1 music
    // The asset's own mixing level: a fixed factor under the sound's gain,
    // which starts at 1 and is what set_gain()/gain() steer.
    double gain = 1.0;
};

class Audio {
public:
    virtual ~Audio() = default;
    virtual int load(const SoundDesc& d) = 0;  // returns the sound id
    virtual int play(int sound, int priority, bool loop) = 0;  // instance id (0 if none free)
    virtual void stop(int sound_or_instance) = 0;
    virtual void stop_all() = 0;
    virtual bool is_playing(int sound_or_instance) const = 0;
    // Gain of a sound (affects new and playing instances) or one instance,
    // reached linearly over ms milliseconds.
    virtual void set_gain(int sound_or_instance, double gain, double ms) = 0;
    virtual double gain(int sound_or_instance) const = 0;
    virtual void set_pitch(int sound_or_instance, double pitch) = 0;
    virtual double pitch(int sound_or_instance) const = 0;
    virtual double track_position(int instance) const = 0;  // seconds
    virtual void set_track_position(int instance, double seconds) = 0;
    virtual void set_group_gain(int group, double gain, double ms) = 0;
    virtual double group_gain(int group) const = 0;
    virtual void set_master_gain(double gain) = 0;
    virtual double master_gain() const = 0;
    // Advances fades and positions; the game calls it once per step.
    virtual void update(double dt_seconds) = 0;
    // Names of sounds started since the last call (for traces and tests).
    virtual std::vector<std::string> take_started() = 0;
};

// Milliseconds since the program started. Headless, it follows the steps.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double now_ms() const = 0;
    virtual void on_step() = 0;  // headless clocks advance 1000/60 ms
};

// One machine: all interfaces together, plus the event pump.
class Platform {
public:
    virtual ~Platform() = default;
    virtual Renderer& renderer() = 0;
    virtual Window& window() = 0;
    virtual Audio& audio() = 0;
    virtual Clock& clock() = 0;
    virtual InputState& input() = 0;
    // Windowed: starts a new input sample (input().begin_step()) and reads
    // the pending device events into it; false when the user closed the
    // window. Headless there are no devices: it only returns true, and
    // whoever feeds input() starts the samples.
    virtual bool pump() = 0;
    virtual bool headless() const = 0;
    // Sleep until the next step is due (windowed); no-op headless.
    virtual void wait_ms(double ms) = 0;
};

struct PlatformOptions {
    bool headless = false;
    bool software_renderer = false;
    int window_scale = 1;
    // Headless only: render into an offscreen canvas so screenshots work.
    bool headless_canvas = false;
};

std::unique_ptr<Platform> make_sdl_platform(const PlatformOptions& opts);
std::unique_ptr<Platform> make_headless_platform(const PlatformOptions& opts);

}  // namespace vt::platform
