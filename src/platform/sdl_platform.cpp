// The desktop machine: an SDL2 window with the canvas letterboxed into it,
// keyboard, gamepad 0, touch and mouse.
#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <chrono>
#include <set>
#include <thread>
#include <utility>
#include <vector>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "platform/frame_log.h"
#include "platform/keymap.h"
#include "platform/openal_audio.h"
#include "platform/platform.h"
#include "platform/sdl_renderer.h"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#endif

namespace vt::platform {

namespace {

class SdlWindow final : public Window {
public:
    explicit SdlWindow(SDL_Window* w) : w_(w) {}
    void set_caption(const std::string& text) override {
        caption_ = text;
        SDL_SetWindowTitle(w_, text.c_str());
    }
    std::string caption() const override { return caption_; }
    void set_fullscreen(bool on) override {
        SDL_SetWindowFullscreen(w_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    }
    bool fullscreen() const override {
        return (SDL_GetWindowFlags(w_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    }

private:
    SDL_Window* w_;
    std::string caption_;
};

class SdlClock final : public Clock {
public:
    SdlClock() : start_(SDL_GetPerformanceCounter()), freq_(double(SDL_GetPerformanceFrequency())) {}
    double now_ms() const override {
        return double(SDL_GetPerformanceCounter() - start_) * 1000.0 / freq_;
    }
    void on_step() override {}

private:
    Uint64 start_;
    double freq_;
};

// Finger ids, or the mouse, holding the pointer slots.
constexpr SDL_FingerID kNoFinger = -1;
constexpr SDL_FingerID kMouseFinger = -2;

// SDL learns of a Windows touch screen only from its first touch, so the
// system is asked too: the touch controls must know at start-up.
bool has_touch_screen() {
    if (SDL_GetNumTouchDevices() > 0) return true;
#ifdef _WIN32
    return GetSystemMetrics(SM_MAXIMUMTOUCHES) > 0;
#else
    return false;
#endif
}

class SdlPlatform final : public Platform {
public:
    SdlPlatform(SDL_Window* w, std::unique_ptr<SdlRenderer> r)
        : sdl_window_(w), window_(w), renderer_(std::move(r)) {
        slots_.fill(kNoFinger);
        input_.set_touch_device(has_touch_screen());
        if (frame_log_) renderer_->on_present = [this] { frame_log_->presented(); };
    }
    ~SdlPlatform() override {
        if (frame_log_) frame_log_->idle();
        frame_log_.reset();
        if (pad_) SDL_GameControllerClose(pad_);
        renderer_.reset();
        SDL_DestroyWindow(sdl_window_);
        SDL_Quit();
    }

    Renderer& renderer() override { return *renderer_; }
    Window& window() override { return window_; }
    Audio& audio() override { return *audio_; }
    Clock& clock() override { return clock_; }
    InputState& input() override { return input_; }
    bool headless() const override { return false; }

    bool pump() override;
    void wait_ms(double ms) override;

private:
    void handle(const SDL_Event& e);
    bool is_release_of_fresh_press(const SDL_Event& e);
    void key(SDL_Scancode sc, SDL_Keycode kc, bool down);
    void set_code(int code);
    void open_first_pad();
    void close_pad();
    void finger(const SDL_TouchFingerEvent& f, bool down, bool up);
    void mouse_pointer(double x, double y, bool down);
    bool finger_down() const;

    SDL_Window* sdl_window_;
    SdlWindow window_;
    std::unique_ptr<SdlRenderer> renderer_;
    std::unique_ptr<Audio> audio_ = make_device_audio();
    SdlClock clock_;
    InputState input_;
    bool quit_ = false;

    std::array<int, SDL_NUM_SCANCODES> scancode_code_{};  // code each held key pressed
    std::array<int, 256> code_holders_{};                  // held keys per code
    SDL_GameController* pad_ = nullptr;
    SDL_JoystickID pad_id_ = -1;
    std::array<SDL_FingerID, kMaxPointers> slots_{};
    bool mouse_left_ = false;
    // Releases of things that went down in the same pump wait for the next
    // one, so that a tap shorter than a step is still seen as a press.
    std::set<std::pair<Uint32, Sint64>> fresh_;
    std::vector<SDL_Event> carried_;
    bool page_text_field_ = false;  // the browser page shows its text field
    // Per-step timings for the windowed benchmark; null unless asked for.
    std::unique_ptr<FrameLog> frame_log_ = FrameLog::from_environment();
};

// What a press or release is about: its kind and which key, button or finger.
std::pair<Uint32, Sint64> subject(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN: case SDL_KEYUP: return {SDL_KEYDOWN, e.key.keysym.scancode};
        case SDL_CONTROLLERBUTTONDOWN: case SDL_CONTROLLERBUTTONUP:
            return {SDL_CONTROLLERBUTTONDOWN, e.cbutton.button};
        case SDL_FINGERDOWN: case SDL_FINGERUP: return {SDL_FINGERDOWN, e.tfinger.fingerId};
        case SDL_MOUSEBUTTONDOWN: case SDL_MOUSEBUTTONUP: return {SDL_MOUSEBUTTONDOWN, e.button.button};
        default: return {0, 0};
    }
}

bool SdlPlatform::is_release_of_fresh_press(const SDL_Event& e) {
    const bool down = e.type == SDL_KEYDOWN || e.type == SDL_CONTROLLERBUTTONDOWN ||
                      e.type == SDL_FINGERDOWN || e.type == SDL_MOUSEBUTTONDOWN;
    const bool up = e.type == SDL_KEYUP || e.type == SDL_CONTROLLERBUTTONUP ||
                    e.type == SDL_FINGERUP || e.type == SDL_MOUSEBUTTONUP;
    if (down && !(e.type == SDL_KEYDOWN && e.key.repeat)) fresh_.insert(subject(e));
    return up && fresh_.count(subject(e)) > 0;
}

bool SdlPlatform::pump() {
    if (frame_log_) frame_log_->step_begins();
    input_.begin_step();
    fresh_.clear();
    std::vector<SDL_Event> events;
    events.swap(carried_);
    SDL_Event e;
    while (SDL_PollEvent(&e)) events.push_back(e);
#ifdef __EMSCRIPTEN__
    // A phone has no keys until a text field has the focus: while the game
    // takes text, the page lays one over the canvas (see vt_web_text).
    const bool typing = SDL_IsTextInputActive() == SDL_TRUE;
    if (typing != page_text_field_) {
        page_text_field_ = typing;
        EM_ASM({ if (Module.vtTextField) Module.vtTextField($0); }, typing ? 1 : 0);
    }
#endif
    for (const SDL_Event& ev : events) {
        if (is_release_of_fresh_press(ev))
            carried_.push_back(ev);
        else
            handle(ev);
    }
    return !quit_;
}

void SdlPlatform::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT: quit_ = true; break;
        case SDL_WINDOWEVENT:
            // Keys let go while another window has the focus never send
            // their release here.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                input_.release_all_keys();
                scancode_code_.fill(0);
                code_holders_.fill(0);
            }
            // A player who turns to another window or tab, or hides this
            // one, finds the game paused on coming back.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                e.window.event == SDL_WINDOWEVENT_HIDDEN ||
                e.window.event == SDL_WINDOWEVENT_MINIMIZED)
                input_.notify_focus_lost();
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (!e.key.repeat) key(e.key.keysym.scancode, e.key.keysym.sym, e.type == SDL_KEYDOWN);
            break;
        case SDL_TEXTINPUT: input_.push_text(e.text.text); break;
        case SDL_CONTROLLERDEVICEADDED:
            if (!pad_) open_first_pad();
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (pad_ && e.cdevice.which == pad_id_) {
                close_pad();
                open_first_pad();
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (pad_ && e.cbutton.which == pad_id_)
                input_.set_pad_button(pad_button_code(SDL_GameControllerButton(e.cbutton.button)),
                                      e.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        case SDL_CONTROLLERAXISMOTION: {
            if (!pad_ || e.caxis.which != pad_id_) break;
            const double v = std::max(-1.0, e.caxis.value / 32767.0);
            switch (e.caxis.axis) {
                case SDL_CONTROLLER_AXIS_LEFTX: input_.set_pad_axis(pad::kAxisLH, v); break;
                case SDL_CONTROLLER_AXIS_LEFTY: input_.set_pad_axis(pad::kAxisLV, v); break;
                case SDL_CONTROLLER_AXIS_RIGHTX: input_.set_pad_axis(pad::kAxisRH, v); break;
                case SDL_CONTROLLER_AXIS_RIGHTY: input_.set_pad_axis(pad::kAxisRV, v); break;
                case SDL_CONTROLLER_AXIS_TRIGGERLEFT: input_.set_pad_button(pad::kTriggerL, v > 0.5); break;
                case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: input_.set_pad_button(pad::kTriggerR, v > 0.5); break;
                default: break;
            }
            break;
        }
        case SDL_FINGERDOWN:
            input_.set_touch_device(true);
            finger(e.tfinger, true, false);
            break;
        case SDL_FINGERMOTION: finger(e.tfinger, false, false); break;
        case SDL_FINGERUP: finger(e.tfinger, false, true); break;
        case SDL_MOUSEMOTION: {
            double x = e.motion.x, y = e.motion.y;
            renderer_->window_to_canvas(x, y);
            input_.set_mouse(x, y, input_.mouse_down());
            if (e.motion.which != SDL_TOUCH_MOUSEID) mouse_pointer(x, y, mouse_left_);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.button != SDL_BUTTON_LEFT) break;
            double x = e.button.x, y = e.button.y;
            renderer_->window_to_canvas(x, y);
            // Taps arrive as mouse clicks too, so clicking things works by touch.
            input_.set_mouse(x, y, e.type == SDL_MOUSEBUTTONDOWN);
            if (e.button.which != SDL_TOUCH_MOUSEID) {
                mouse_left_ = e.type == SDL_MOUSEBUTTONDOWN;
                mouse_pointer(x, y, mouse_left_);
            }
            break;
        }
        default: break;
    }
}

void SdlPlatform::key(SDL_Scancode sc, SDL_Keycode kc, bool down) {
    if (sc < 0 || sc >= SDL_NUM_SCANCODES) return;
    int& held = scancode_code_[size_t(sc)];
    int code;
    if (down) {
        if (held) return;
        code = key_code(sc, kc);
        if (!code) return;
        held = code;
        ++code_holders_[size_t(code)];
    } else {
        if (!held) return;
        code = std::exchange(held, 0);
        --code_holders_[size_t(code)];
    }
    set_code(code);
    // The shared modifier goes down after the side's own code, so the last
    // key reads as Shift, Control or Alt.
    if (const int shared = shared_modifier(code)) {
        const size_t left = size_t(code - code % 2);  // 160, 162 or 164
        code_holders_[size_t(shared)] = code_holders_[left] + code_holders_[left + 1];
        set_code(shared);
    }
}

void SdlPlatform::set_code(int code) { input_.set_key(code, code_holders_[size_t(code)] > 0); }

void SdlPlatform::open_first_pad() {
    for (int i = 0; i < SDL_NumJoysticks() && !pad_; ++i) {
        if (!SDL_IsGameController(i)) continue;
        pad_ = SDL_GameControllerOpen(i);
        if (pad_) pad_id_ = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad_));
    }
    input_.set_pad_connected(pad_ != nullptr);
}

void SdlPlatform::close_pad() {
    SDL_GameControllerClose(pad_);
    pad_ = nullptr;
    pad_id_ = -1;
    for (int c = pad::kFirst; c <= pad::kLast; ++c) {
        input_.set_pad_button(c, false);
        input_.set_pad_axis(c, 0);
    }
    input_.set_pad_connected(false);
}

bool SdlPlatform::finger_down() const {
    return std::any_of(slots_.begin(), slots_.end(), [](SDL_FingerID f) { return f >= 0; });
}

// Finger positions come normalised to the letterboxed canvas area already.
void SdlPlatform::finger(const SDL_TouchFingerEvent& f, bool down, bool up) {
    const double x = f.x * kCanvasW, y = f.y * kCanvasH;
    auto it = std::find(slots_.begin(), slots_.end(), f.fingerId);
    if (down && it == slots_.end()) {
        // A finger takes over pointer 0 from the mouse.
        if (slots_[0] == kMouseFinger) slots_[0] = kNoFinger;
        it = std::find(slots_.begin(), slots_.end(), kNoFinger);
        if (it == slots_.end()) return;  // more fingers than pointers
        *it = f.fingerId;
    }
    if (it == slots_.end()) return;
    const int slot = int(it - slots_.begin());
    input_.set_pointer(slot, !up, x, y);
    if (up) *it = kNoFinger;
}

// The mouse stands in for pointer 0 while no finger is down, so the touch
// controls can be tried without a touch screen.
void SdlPlatform::mouse_pointer(double x, double y, bool down) {
    if (finger_down()) return;
    slots_[0] = down ? kMouseFinger : kNoFinger;
    input_.set_pointer(0, down, x, y);
}

#ifdef _WIN32
#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif
// Null where the system has no high-resolution timers (older Windows, some
// Wine versions): the caller then sleeps in whole milliseconds.
HANDLE make_wait_timer() {
    return CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION, TIMER_ALL_ACCESS);
}
#endif

void SdlPlatform::wait_ms(double ms) {
    if (frame_log_) frame_log_->idle();
    if (!(ms > 0)) return;
    const double until = clock_.now_ms() + ms;
#ifdef __linux__
    // Linux sleeps to within a few tens of microseconds: sleep all but the
    // last fifth of a millisecond, rather than yielding a whole millisecond
    // away on the processor every frame.
    if (ms > 0.3) std::this_thread::sleep_for(std::chrono::microseconds(std::int64_t((ms - 0.2) * 1000)));
#elif defined(_WIN32)
    // Windows sleeps as closely with a high-resolution waitable timer
    // (Windows 10 1803 on); where there is none, SDL's 1 ms timer period
    // makes a plain sleep overshoot by up to a millisecond, so that one
    // stops a millisecond short. Either way the rest is only a sliver.
    static const HANDLE timer = make_wait_timer();
    if (timer && ms > 0.3) {
        LARGE_INTEGER due;
        due.QuadPart = -static_cast<LONGLONG>((ms - 0.2) * 10000.0);  // 100 ns units, relative
        if (SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE)) WaitForSingleObject(timer, INFINITE);
    } else if (ms > 1.5) {
        SDL_Delay(Uint32(ms - 1));
    }
#else
    // Sleep most of it; the last millisecond is yielded away in small bits
    // because a sleep may overshoot by about that much.
    if (ms > 1.5) SDL_Delay(Uint32(ms - 1));
#endif
    while (clock_.now_ms() < until) SDL_Delay(0);
}

}  // namespace

std::unique_ptr<Platform> make_sdl_platform(const PlatformOptions& opts) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "video: %s\n", SDL_GetError());
        return nullptr;
    }
    // Without a display SDL falls back to drivers that show nothing; a
    // windowed run there would play to nobody and end as if all were well.
    // Such a driver is taken only when asked for by name.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) &&
        !(asked && SDL_strcasecmp(asked, driver) == 0)) {
        std::fprintf(stderr, "video: no display to open a window on\n");
        SDL_Quit();
        return nullptr;
    }
    // The game plays without a pad when the controller subsystem is missing.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        std::fprintf(stderr, "gamepad: %s\n", SDL_GetError());

    int scale = std::max(1, opts.window_scale);
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0)
        while (scale > 1 && (kCanvasW * scale > usable.w || kCanvasH * scale > usable.h)) --scale;
#ifdef __EMSCRIPTEN__
    // The page scales the canvas; its pixels stay 960 x 540.
    const Uint32 flags = 0;
#else
    const Uint32 flags = SDL_WINDOW_RESIZABLE;
#endif
    SDL_Window* w = SDL_CreateWindow("Vantorra", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     kCanvasW * scale, kCanvasH * scale, flags);
    if (!w) {
        std::fprintf(stderr, "window: %s\n", SDL_GetError());
        SDL_Quit();
        return nullptr;
    }
    SDL_SetWindowMinimumSize(w, kCanvasW / 4, kCanvasH / 4);
#ifdef __EMSCRIPTEN__
    // SDL starts taking text at once; here that is the sign for the page to
    // show its text field, so only the login dialog may turn it on.
    SDL_StopTextInput();
#endif
    auto r = SdlRenderer::for_window(w, opts.software_renderer);
    if (!r) {
        SDL_DestroyWindow(w);
        SDL_Quit();
        return nullptr;
    }
    // The first thing to know of a window that runs slow on some machine.
    std::fprintf(stderr, "vantorra: renderer %s%s\n", r->driver_name(),
                 r->software_canvas() ? ", drawing a half-size canvas" : "");
    return std::make_unique<SdlPlatform>(w, std::move(r));
}

}  // namespace vt::platform

#ifdef __EMSCRIPTEN__
// The page's text field hands over what was typed into it, as the keyboard
// would have: text as text input, and the editing keys as key presses.
extern "C" EMSCRIPTEN_KEEPALIVE void vt_web_text(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // An event holds a few bytes; longer text goes in pieces, whole characters each.
    const std::size_t cap = sizeof e.text.text - 1;
    std::size_t n = std::strlen(utf8);
    while (n > 0) {
        std::size_t k = std::min(n, cap);
        while (k < n && k > 0 && (static_cast<unsigned char>(utf8[k]) & 0xC0) == 0x80) --k;
        if (k == 0) break;
        std::memset(e.text.text, 0, sizeof e.text.text);
        std::memcpy(e.text.text, utf8, k);
        SDL_PushEvent(&e);
        utf8 += k;
        n -= k;
    }
}

// The page was hidden or turned upright: as a window losing the focus.
extern "C" EMSCRIPTEN_KEEPALIVE void vt_web_hidden() {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_HIDDEN;
    SDL_PushEvent(&e);
}

extern "C" EMSCRIPTEN_KEEPALIVE void vt_web_key(int sdl_keycode) {
    SDL_Event e{};
    e.key.keysym.sym = sdl_keycode;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(sdl_keycode);
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    SDL_PushEvent(&e);
    e.type = SDL_KEYUP;
    e.key.state = SDL_RELEASED;
    SDL_PushEvent(&e);
}
#endif
