// Input state shared by every backend.
//
// Backends only feed raw device state in (keys down by key code, gamepad
// buttons and axes, touch pointers, mouse); the game asks held/pressed
// questions here. Keyboard codes follow the Windows virtual-key numbering
// (65 'A', 16 Shift, 27 Escape, 37..40 arrows, 160 left Shift, ...). Gamepad
// button codes are the game's fixed numbers (32769 face 1, ...).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace vt::platform {

namespace pad {
inline constexpr int kFace1 = 32769;
inline constexpr int kFace2 = 32770;
inline constexpr int kFace3 = 32771;
inline constexpr int kFace4 = 32772;
inline constexpr int kShoulderL = 32773;
inline constexpr int kShoulderR = 32774;
inline constexpr int kTriggerL = 32775;
inline constexpr int kTriggerR = 32776;
inline constexpr int kSelect = 32777;
inline constexpr int kStart = 32778;
inline constexpr int kStickL = 32779;
inline constexpr int kStickR = 32780;
inline constexpr int kPadUp = 32781;
inline constexpr int kPadDown = 32782;
inline constexpr int kPadLeft = 32783;
inline constexpr int kPadRight = 32784;
inline constexpr int kAxisLH = 32785;
inline constexpr int kAxisLV = 32786;
inline constexpr int kAxisRH = 32787;
inline constexpr int kAxisRV = 32788;
inline constexpr int kFirst = 32769;
inline constexpr int kLast = 32788;
}  // namespace pad

inline constexpr int kMaxPointers = 5;

struct Pointer {
    bool down = false;
    double x = 0, y = 0;  // canvas coordinates
};

// The kind of device that last did something: what the prompts should name.
enum class Device : std::uint8_t { None, Keyboard, Pad, Touch };

class InputState {
public:
    // ---- fed by the backend, once per step before the game's step ----
    // Starts a new sample: what was current becomes previous.
    void begin_step();
    void set_key(int code, bool down);
    void release_all_keys();
    void set_pad_connected(bool on) { pad_connected_ = on; }
    void set_pad_button(int code, bool down);
    void set_pad_axis(int code, double value);  // raw -1..1
    void set_pointer(int index, bool down, double x, double y);
    void set_mouse(double x, double y, bool left_down);
    void push_text(const std::string& utf8) { text_ += utf8; }
    // Whether the system has a touch screen (or a finger has been seen).
    void set_touch_device(bool on) { touch_device_ = on; }
    // The last key that went down (keyboard_lastkey semantics).
    int last_key() const { return last_key_; }
    // The window lost the focus or the page was hidden during this sample.
    void notify_focus_lost() { focus_lost_ = true; }
    bool focus_lost() const { return focus_lost_; }

    // A modal dialog holds the devices: while captured, the keyboard, gamepad
    // and mouse-button queries below read as idle, so the game behind the
    // dialog sees nothing of what is typed into it. The dialog lifts the
    // capture around its own reads.
    void set_captured(bool on) { captured_ = on; }
    bool captured() const { return captured_; }

    // ---- queried by the game ----
    bool key_down(int code) const;      // held now (virtual keys included)
    bool key_pressed(int code) const;   // went down since the previous sample
    bool key_released(int code) const;
    bool any_key_down() const;
    bool any_key_pressed() const;

    bool pad_connected() const { return pad_connected_; }
    bool touch_device() const { return touch_device_; }
    bool pad_down(int code) const;
    bool pad_pressed(int code) const;
    void set_axis_deadzone(double dz) { deadzone_ = dz; }
    // Axis value with the dead zone applied: |v| below the dead zone reads 0.
    double pad_axis(int code) const;

    // Pointers outside 0..kMaxPointers-1 read as never down.
    const Pointer& pointer(int i) const {
        static const Pointer none;
        return i >= 0 && i < kMaxPointers ? pointers_[static_cast<size_t>(i)] : none;
    }
    double mouse_x() const { return mouse_x_; }
    double mouse_y() const { return mouse_y_; }
    bool mouse_down() const { return !captured_ && mouse_down_; }
    bool mouse_pressed() const { return !captured_ && mouse_down_ && !mouse_prev_; }
    std::string take_text() { std::string t; t.swap(text_); return t; }

    // Virtual keys: a canvas rectangle that holds a keyboard code while a
    // pointer is on it. Returns an id for removal.
    int add_virtual_key(double x1, double y1, double x2, double y2, int code);
    void remove_virtual_key(int id);
    bool virtual_key_exists(int id) const;
    void clear_virtual_keys();
    // Codes held by virtual keys this sample (for drawing pressed frames).
    bool virtual_key_held(int id) const;

    // A pointer landed inside the rectangle during this sample (a tap or a
    // click on something drawn there).
    bool tapped(double x1, double y1, double x2, double y2) const;
    bool any_tap() const;
    // The pointers down now press no virtual key until they are lifted: a
    // finger that tapped a menu must not land on a control that appears
    // under it when the menu closes.
    void spend_pointers();

    // Which device last went from idle to used: a key or button going down,
    // the stick pushed past half way, a finger landing. Virtual keys count as
    // touch, not as the keys they press.
    Device last_device() const { return last_device_; }

private:
    static constexpr int kKeys = 256;
    static constexpr int kPadButtons = pad::kLast - pad::kFirst + 1;
    struct VKey {
        int id;
        double x1, y1, x2, y2;
        int code;
    };
    bool vkey_held(const VKey& k) const;
    void refresh_virtual_keys();
    bool raw_key(int code, bool previous) const;

    std::array<bool, kKeys> keys_{}, prev_keys_{};
    std::array<bool, kKeys> vheld_{}, prev_vheld_{};
    std::array<bool, kPadButtons> pad_{}, prev_pad_{};
    std::array<double, 4> axes_{};
    std::array<Pointer, kMaxPointers> pointers_{};
    std::array<bool, kMaxPointers> prev_pointer_down_{};
    std::array<bool, kMaxPointers> spent_{};
    std::vector<VKey> vkeys_;
    int next_vkey_ = 1;
    bool pad_connected_ = false;
    bool touch_device_ = false;
    double deadzone_ = 0.0;
    double mouse_x_ = 0, mouse_y_ = 0;
    bool mouse_down_ = false, mouse_prev_ = false;
    int last_key_ = 0;
    std::string text_;
    bool captured_ = false;
    bool focus_lost_ = false;
    Device last_device_ = Device::None;
};

}  // namespace vt::platform
