#include "frontend/keyconfig.h"

#include "audio/sound.h"
#include "engine/world.h"
#include "frontend/keyname.h"
#include "frontend/menu.h"
#include "frontend/prompt.h"
#include "platform/input.h"
#include "platform/platform.h"
#include "frontend/settings.h"
#include "world/runstate.h"

namespace vt {

static KindDef<KeyConfig> keyconfig_kind{kKeyConfig, {.depth = -7}};

namespace {

constexpr int kBack = -1;
constexpr int kNoRow = -2;
constexpr int kRows = 8;
constexpr int kWaiting = -1;  // the placeholder binding, shown as "PRESS"
// Keys pressed this soon after choosing a row are not taken.
constexpr int kIgnoreSteps = 5;

constexpr const char* kLabels[kRows] = {"UP", "DOWN", "LEFT", "RIGHT",
                                        "JUMP", "ATTACK", "DASH", "PAUSE"};
constexpr double kBackX = 280, kBackY = 50;
constexpr double kLabelX = 420, kNameX = 580;
constexpr double kFirstRowY = 50, kRowGap = 50;
// The pad's buttons beside the keys; the line of what to press below.
constexpr double kPadNameX = 760;
constexpr double kHintY = 470;
constexpr MenuPanel kPanel{232, 36, 920, 444, "KEYS"};

}  // namespace

int* keyconfig_binding(int row) {
    RunState& r = run();
    int* const rows[kRows] = {&r.key_up,   &r.key_down,   &r.key_left, &r.key_right,
                              &r.key_jump, &r.key_attack, &r.key_dash, &r.key_start};
    // BACK is row -1 and so gives nullptr, which callers with an unchecked row must test for.
    return row >= 0 && row < kRows ? rows[row] : nullptr;
}

int* keyconfig_pad_binding(int row) {
    RunState& r = run();
    // The pad's pause stays on Start: it is the one button every pad has.
    int* const rows[kRows] = {&r.key_upC,   &r.key_downC,   &r.key_leftC, &r.key_rightC,
                              &r.key_jumpC, &r.key_attackC, &r.key_dashC, nullptr};
    return row >= 0 && row < kRows ? rows[row] : nullptr;
}

namespace {

// The pad button that went down this step, or 0. B and Start are the pad's
// ways out, never a binding.
int pad_button_pressed(const platform::InputState& in) {
    namespace pad = platform::pad;
    for (int c = pad::kFirst; c <= pad::kPadRight; ++c) {
        if (c == pad::kFace2 || c == pad::kStart) continue;
        if (in.pad_pressed(c)) return c;
    }
    return 0;
}

}  // namespace

void KeyConfig::on_create() {
    keyselect = 0;
    selecting = -1;
    selectable = 0;
    alarm[0] = kIgnoreSteps;
}

void KeyConfig::on_alarm(int n) {
    if (n == 0) selectable = 1;
}

void KeyConfig::leave() {
    menu_sound_back();
    settings_write_key_bindings();
    world().remove(this);
}

// A row that waited for a key gets its old binding back.
void KeyConfig::cancel_wait() {
    if (int* b = keyconfig_binding(to_int(selecting))) *b = waiting_old_key_;
    selecting = -1;
}

void KeyConfig::on_step() {
    World& w = world();
    getinput(input);
    auto& in = w.input();
    // The pad's B or Start: a waiting row gives up, a browsing screen is left
    // as through "BACK". The keyboard keeps "BACK" as its only way out.
    const bool pad_out =
        in.pad_pressed(platform::pad::kFace2) || in.pad_pressed(run().key_startC);
    if (pad_out && selecting != -1) {
        cancel_wait();
        menu_sound_back();
        return;
    }
    if (pad_out && selectable == 1) {
        leave();
        return;
    }

    if (selecting == -1) {
        if (input.key_up2 || key_pressed_now(kArrowUp)) {
            if (keyselect > 0) keyselect -= 1;
            menu_sound_move();
        }
        if (input.key_down2 || key_pressed_now(kArrowDown)) {
            if (keyselect < kRows - 1) keyselect += 1;
            menu_sound_move();
        }
        if (input.key_left2 == -1) keyselect = kBack;
    }

    // By touch: a tap on "BACK" or a row chooses it as the jump key does; a
    // tap while a row waits gives up on it.
    const int tapped = tapped_row();
    if (tapped != kNoRow && selecting != -1) {
        cancel_wait();
        return;
    }
    if (tapped != kNoRow && selectable == 1) keyselect = tapped;
    if ((input.key_jump || tapped != kNoRow) && selecting == -1 && selectable == 1) {
        if (keyselect == kBack) {
            leave();
            return;
        }
        selecting = keyselect;
        menu_sound_choose();
        if (int* b = keyconfig_binding(to_int(keyselect))) {
            waiting_old_key_ = *b;
            *b = kWaiting;
        }
        selectable = 0;
        alarm[0] = kIgnoreSteps;
    }

    if (selecting != -1 && selectable == 1) {
        if (in.any_key_pressed()) {
            if (int* b = keyconfig_binding(to_int(selecting))) *b = in.last_key();
            selecting = -1;
        } else if (const int button = pad_button_pressed(in)) {
            // A pad button rebinds the pad's side of the row; the keyboard's
            // side keeps what it had.
            if (int* pb = keyconfig_pad_binding(to_int(selecting))) {
                *pb = button;
                cancel_wait();
            }
        }
    }
}

int KeyConfig::tapped_row() const {
    if (text_tapped(kBackX, kBackY, "BACK", HAlign::Left)) return kBack;
    for (int row = 0; row < kRows; ++row)
        if (row_tapped(kLabelX - kTapSide, platform::kCanvasW, kFirstRowY + kRowGap * row))
            return row;
    return kNoRow;
}

std::string KeyConfig::hint() const {
    const InputKind k = input_in_use();
    if (selecting != -1) {
        if (k == InputKind::Pad) return "Press a button   [B] cancel";
        return "Press a key or a pad button";
    }
    if (k == InputKind::Touch) return "Tap a row, or BACK to save";
    const std::string change = "[" + action_name(Action::Jump, k) + "] change   ";
    if (k == InputKind::Pad) return change + "[B] save and go back";
    return change + "BACK saves and goes back";
}

void KeyConfig::on_draw_gui() {
    menu_backdrop();
    menu_panel(kPanel);
    menu_font(HAlign::Left);
    const int sel = to_int(keyselect);
    menu_text(kBackX, kBackY, "BACK", sel == kBack);
    if (sel == kBack) menu_cursor(kBackX, kBackY, "BACK", HAlign::Left);
    for (int row = 0; row < kRows; ++row) {
        const double y = kFirstRowY + kRowGap * row;
        const bool lit = sel == row;
        menu_text(kLabelX, y, kLabels[row], lit);
        menu_text(kNameX, y, keyname(*keyconfig_binding(row)), lit);
        const int* pb = keyconfig_pad_binding(row);
        const bool waiting = selecting == row;
        menu_text(kPadNameX, y, waiting ? "PRESS" : padname(pb ? *pb : run().key_startC), lit);
        if (lit) menu_cursor(kLabelX, y, kLabels[row], HAlign::Left);
    }
    menu_font(HAlign::Center);
    menu_text(menu_center_x(), kHintY, hint(), false);
    menu_font_done();
}

}  // namespace vt
