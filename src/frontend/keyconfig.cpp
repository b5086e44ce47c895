#include "frontend/keyconfig.h"

#include "audio/sound.h"
#include "engine/world.h"
#include "frontend/keyname.h"
#include "frontend/menu.h"
#include "frontend/prompt.h"
#include "frontend/settings.h"
#include "world/runstate.h"

namespace vt {

static KindDef<KeyConfig> keyconfig_kind{kKeyConfig, {.depth = -7}};

namespace {

constexpr int kBack = -1;
constexpr int kRows = 8;
constexpr int kWaiting = -1;  // the placeholder binding, shown as "PRESS"
// Keys pressed this soon after choosing a row are not taken.
constexpr int kIgnoreSteps = 5;

constexpr const char* kLabels[kRows] = {"UP", "DOWN", "LEFT", "RIGHT",
                                        "JUMP", "ATTACK", "DASH", "PAUSE"};
constexpr double kBackX = 280, kBackY = 50;
constexpr double kLabelX = 420, kNameX = 580;
constexpr double kFirstRowY = 50, kRowGap = 50;
constexpr MenuPanel kPanel{240, 36, 720, 444, "KEYS"};
constexpr double kHintY = 466;

}  // namespace

int* keyconfig_binding(int row) {
    RunState& r = run();
    int* const rows[kRows] = {&r.key_up,   &r.key_down,   &r.key_left, &r.key_right,
                              &r.key_jump, &r.key_attack, &r.key_dash, &r.key_start};
    return row >= 0 && row < kRows ? rows[row] : nullptr;
}

void KeyConfig::on_create() {
    keyselect = 0;
    selecting = -1;
    selectable = 0;
    alarm[0] = kIgnoreSteps;
}

void KeyConfig::on_alarm(int n) {
    if (n == 0) selectable = 1;
}

void KeyConfig::on_step() {
    World& w = world();
    getinput(input);

    if (selecting == -1) {
        if (input.key_up2 || key_pressed_now(kArrowUp)) {
            if (keyselect > 0) keyselect -= 1;
            soundeffect("sfx_footstep");
        }
        if (input.key_down2 || key_pressed_now(kArrowDown)) {
            if (keyselect < kRows - 1) keyselect += 1;
            soundeffect("sfx_footstep");
        }
        if (input.key_left2 == -1) keyselect = kBack;
    }

    if (input.key_jump && selecting == -1 && selectable == 1) {
        if (keyselect == kBack) {
            settings_write_key_bindings();
            w.remove(this);
            return;
        }
        selecting = keyselect;
        if (int* b = keyconfig_binding(to_int(keyselect))) *b = kWaiting;
        selectable = 0;
        alarm[0] = kIgnoreSteps;
    }

    if (selecting != -1 && selectable == 1) {
        auto& in = w.input();
        if (in.any_key_pressed()) {
            if (int* b = keyconfig_binding(to_int(selecting))) *b = in.last_key();
            selecting = -1;
        }
    }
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
        if (lit) menu_cursor(kLabelX, y, kLabels[row], HAlign::Left);
    }
    menu_font(HAlign::Center);
    menu_text(menu_center_x(), kHintY,
              action_hint(Action::Up) + " " + action_hint(Action::Down) + " choose   " +
                  action_hint(Action::Jump) + " change   " + action_hint(Action::Left) + " to BACK",
              false);
    menu_font_done();
}

}  // namespace vt
