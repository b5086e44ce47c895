/*
 * Turns key, gamepad, pointer and mouse reports into answers for the current step: held, just
 * pressed, just released. The setters overwrite the current state and begin_step copies it into
 * the previous one, so a press is what is down now and was not down at the last begin_step.
 * On-screen key areas feed a second hold per key code, vheld_, which raw_key merges with the
 * physical keys. While captured_ is set, queries by key code, pad queries and taps answer as if
 * nothing were touched, yet the setters go on recording.
 */
#include "platform/input.h"

#include <algorithm>
#include <cmath>

namespace vt::platform {

namespace {
bool key_in_range(int code) { return code >= 0 && code < 256; }
bool pad_in_range(int code) { return code >= pad::kFirst && code <= pad::kLast; }
}  // namespace

// Has to run before the step's new reports come in: run after them, it would copy them into the
// previous state and no press or release would show.
void InputState::begin_step() {
    prev_keys_ = keys_;
    prev_vheld_ = vheld_;
    prev_pad_ = pad_;
    mouse_prev_ = mouse_down_;
    for (size_t i = 0; i < pointers_.size(); ++i) prev_pointer_down_[i] = pointers_[i].down;
    focus_lost_ = false;
}

void InputState::set_key(int code, bool down) {
    if (!key_in_range(code)) return;
    const size_t i = static_cast<size_t>(code);
    auto& k = keys_[i];
    // Only the change from up to down counts, so a repeated report of a held key, or a code a
    // finger already holds on screen, leaves last_key_ alone.
    if (down && !k && !vheld_[i]) last_key_ = code;
    if (down && !prev_keys_[i]) last_device_ = Device::Keyboard;
    k = down;
}

// The previous state stays, so keys that were down at the last begin_step now read as released.
// On-screen holds are not touched.
void InputState::release_all_keys() { keys_.fill(false); }

void InputState::set_pad_button(int code, bool down) {
    if (!pad_in_range(code)) return;
    const size_t i = static_cast<size_t>(code - pad::kFirst);
    if (down && !prev_pad_[i]) last_device_ = Device::Pad;
    pad_[i] = down;
}

void InputState::set_pad_axis(int code, double value) {
    if (code < pad::kAxisLH || code > pad::kAxisRV) return;
    double& a = axes_[static_cast<size_t>(code - pad::kAxisLH)];
    const double v = std::clamp(value, -1.0, 1.0);
    // Half way, as a stick push counts as a press: a resting stick's drift
    // never takes the prompts from the keyboard.
    constexpr double kPush = 0.5;
    // Compared with the last reported value: 0.4 to 0.6 switches to the pad, 0.6 to 0.9 does not.
    if (std::abs(v) > kPush && std::abs(a) <= kPush) last_device_ = Device::Pad;
    a = v;
}

void InputState::set_pointer(int index, bool down, double x, double y) {
    if (index < 0 || index >= kMaxPointers) return;
    const size_t i = static_cast<size_t>(index);
    if (down && !prev_pointer_down_[i]) last_device_ = Device::Touch;
    // Lifting the finger ends its spent state, so the next touch with this index can hold keys
    // again.
    if (!down) spent_[i] = false;
    pointers_[i] = Pointer{down, x, y};
    refresh_virtual_keys();
}

void InputState::set_mouse(double x, double y, bool left_down) {
    mouse_x_ = x;
    mouse_y_ = y;
    mouse_down_ = left_down;
}

// Both sources are merged before now and before are compared, so a finger taking over a key that
// is still down causes neither a release nor a second press.
bool InputState::raw_key(int code, bool previous) const {
    if (!key_in_range(code)) return false;
    const size_t i = static_cast<size_t>(code);
    return previous ? (prev_keys_[i] || prev_vheld_[i]) : (keys_[i] || vheld_[i]);
}

bool InputState::key_down(int code) const { return !captured_ && raw_key(code, false); }
bool InputState::key_pressed(int code) const {
    return !captured_ && raw_key(code, false) && !raw_key(code, true);
}
bool InputState::key_released(int code) const {
    return !captured_ && !raw_key(code, false) && raw_key(code, true);
}

bool InputState::any_key_down() const {
    if (captured_) return false;
    for (int c = 0; c < kKeys; ++c)
        if (raw_key(c, false)) return true;
    return false;
}

bool InputState::any_key_pressed() const {
    for (int c = 0; c < kKeys; ++c)
        if (key_pressed(c)) return true;
    return false;
}

bool InputState::pad_down(int code) const {
    if (captured_ || !pad_connected_ || !pad_in_range(code)) return false;
    return pad_[static_cast<size_t>(code - pad::kFirst)];
}

bool InputState::pad_pressed(int code) const {
    if (captured_ || !pad_connected_ || !pad_in_range(code)) return false;
    const size_t i = static_cast<size_t>(code - pad::kFirst);
    return pad_[i] && !prev_pad_[i];
}

double InputState::pad_axis(int code) const {
    if (captured_ || !pad_connected_ || code < pad::kAxisLH || code > pad::kAxisRV) return 0.0;
    const double v = axes_[static_cast<size_t>(code - pad::kAxisLH)];
    // Cut off, not rescaled: with a deadzone of 0.2, 0.19 reads as 0 and 0.2 stays 0.2.
    return std::abs(v) < deadzone_ ? 0.0 : v;
}

int InputState::add_virtual_key(double x1, double y1, double x2, double y2, int code) {
    // Callers pass corners in either order; the area is what they mean.
    VKey k{next_vkey_++, std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2),
           code};
    vkeys_.push_back(k);
    // A finger already resting inside the new area holds its key at once.
    refresh_virtual_keys();
    return k.id;
}

void InputState::remove_virtual_key(int id) {
    std::erase_if(vkeys_, [id](const VKey& k) { return k.id == id; });
    refresh_virtual_keys();
}

void InputState::clear_virtual_keys() {
    vkeys_.clear();
    refresh_virtual_keys();
}

bool InputState::virtual_key_exists(int id) const {
    return std::any_of(vkeys_.begin(), vkeys_.end(), [id](const VKey& k) { return k.id == id; });
}

bool InputState::virtual_key_held(int id) const {
    for (const VKey& k : vkeys_)
        if (k.id == id) return vkey_held(k);
    return false;
}

bool InputState::vkey_held(const VKey& k) const {
    for (size_t i = 0; i < pointers_.size(); ++i) {
        const Pointer& p = pointers_[i];
        if (p.down && !spent_[i] && p.x >= k.x1 && p.x <= k.x2 && p.y >= k.y1 && p.y <= k.y2)
            return true;
    }
    return false;
}

// The corners must come in ascending order here, as nothing sorts them. Spent pointers still
// count.
bool InputState::tapped(double x1, double y1, double x2, double y2) const {
    if (captured_) return false;
    for (size_t i = 0; i < pointers_.size(); ++i) {
        const Pointer& p = pointers_[i];
        if (p.down && !prev_pointer_down_[i] && p.x >= x1 && p.x <= x2 && p.y >= y1 && p.y <= y2)
            return true;
    }
    return false;
}

bool InputState::any_tap() const {
    return tapped(-1e9, -1e9, 1e9, 1e9);
}

// Fingers now down stop holding on-screen keys until they are lifted, even if they slide onto
// another area.
void InputState::spend_pointers() {
    for (size_t i = 0; i < pointers_.size(); ++i)
        if (pointers_[i].down) spent_[i] = true;
    refresh_virtual_keys();
}

// Keeps the per-code virtual hold current whenever a pointer or a key area
// changes, so that a finger landing on a button counts as that key going down
// (for last_key too) at the moment it happens.
void InputState::refresh_virtual_keys() {
    // Built afresh from all areas, since several may share a code: it stays held while any one of
    // them is.
    std::array<bool, kKeys> now{};
    for (const VKey& k : vkeys_)
        if (key_in_range(k.code) && vkey_held(k)) now[static_cast<size_t>(k.code)] = true;
    for (int c = 0; c < kKeys; ++c) {
        const size_t i = static_cast<size_t>(c);
        if (now[i] && !vheld_[i] && !keys_[i]) last_key_ = c;
    }
    // Stored last, because the loop above needs the old holds to tell which codes have just gone
    // down.
    vheld_ = now;
}

}  // namespace vt::platform
