#include "frontend/audioconfig.h"

#include <algorithm>
#include <cstdio>

#include "audio/sound.h"
#include "engine/world.h"
#include "frontend/menu.h"
#include "frontend/prompt.h"
#include "frontend/settings.h"
#include "platform/platform.h"
#include "world/runstate.h"

namespace vt {

static KindDef<AudioConfig> audioconfig_kind{kAudioConfig, {.depth = -7}};

namespace {

constexpr int kMusicRow = 0;
constexpr int kEffects = 1;
constexpr double kVolumeStep = 0.1;
// Steps after opening before the pause key may close the screen again.
constexpr int kOpenWait = 5;

// Each volume is a label with its value under it; the screen draws them
// and a finger finds them at the same places.
constexpr const char* kRowLabel[] = {"MUSIC VOLUME", "SFX VOLUME"};
constexpr double kRowY[] = {200, 300};
constexpr double kValueBelow = 50;

constexpr double kMoveHintY = 440;
constexpr MenuPanel kPanel{300, 172, 660, 394, "AUDIO"};
constexpr double kLeaveHintY = 480;

}  // namespace

std::string volume_text(Real v) {
    // A value the tolerance calls 0 may sit a hair below it; never show "-0.00".
    const double shown = v == 0 ? 0.0 : v.v;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", shown);
    return buf;
}

std::string AudioConfig::leave_hint() const {
    if (input_in_use() == InputKind::Touch) return "Tap here to save and go back";
    return action_hint(Action::Start) + " save and go back";
}

void AudioConfig::on_create() {
    optionselect = kMusicRow;
    selectable = 0;
    alarm[0] = kOpenWait;
}

void AudioConfig::on_alarm(int n) {
    if (n == 0) selectable = 1;
}

void AudioConfig::on_step() {
    World& w = world();
    getinput(input);
    if (input.key_up2 || key_pressed_now(kArrowUp)) {
        if (optionselect > kMusicRow) optionselect -= 1;
        menu_sound_move();
    }
    if (input.key_down2 || key_pressed_now(kArrowDown)) {
        if (optionselect < kEffects) optionselect += 1;
        menu_sound_move();
    }
    if ((input.start_pressed || input.pad_back ||
         text_tapped(menu_center_x(), kLeaveHintY, leave_hint())) &&
        selectable == 1) {
        menu_sound_back();
        settings_write_volumes();
        w.remove(this);
        // A change after the write would be lost with the screen.
        return;
    }
    // By touch: a tap on a label picks its volume, a tap on the left or right
    // half of a value's row lowers or raises it.
    int tapped_step = 0;
    for (int row : {kMusicRow, kEffects}) {
        const Real vy = kRowY[row] + kValueBelow;
        const Real cx = menu_center_x();
        if (text_tapped(cx, kRowY[row], kRowLabel[row])) optionselect = row;
        if (row_tapped(0, cx.v, vy)) {
            optionselect = row;
            tapped_step = -1;
        } else if (row_tapped(cx.v, platform::kCanvasW, vy)) {
            optionselect = row;
            tapped_step = 1;
        }
    }
    Real& vol = optionselect == kMusicRow ? run().musicvolume : run().sfxvolume;
    // Each notch ticks, so the effects volume is heard as it is set.
    if ((input.key_left2 == -1 || tapped_step < 0) && vol > 0) {
        vol -= kVolumeStep;
        soundeffect("sfx_menumove");
    }
    if ((input.key_right2 || tapped_step > 0) && vol < 1) {
        vol += kVolumeStep;
        soundeffect("sfx_menumove");
    }
    // The bounds are tested with the tolerance, so a hand-typed 0.35 would
    // step to -0.05 and 0.95 to 1.05; a volume never leaves 0 to 1.
    if (vol.v < 0 || vol.v > 1) vol = Real(std::clamp(vol.v, 0.0, 1.0));
}

void AudioConfig::on_draw_gui() {
    const RunState& r = run();
    menu_backdrop();
    menu_panel(kPanel);
    menu_font(HAlign::Center);
    const Real cx = menu_center_x();
    const int lit = optionselect == kMusicRow ? kMusicRow : kEffects;
    menu_cursor(cx, kRowY[lit], kRowLabel[lit], HAlign::Center);
    for (int row : {kMusicRow, kEffects}) {
        menu_text(cx, kRowY[row], kRowLabel[row], row == lit);
        menu_text(cx, kRowY[row] + kValueBelow, volume_text(row == kMusicRow ? r.musicvolume : r.sfxvolume),
                  row == lit);
    }
    // What the keys do here, dimmed below the volumes.
    const bool touch = input_in_use() == InputKind::Touch;
    menu_text(cx, kMoveHintY,
              touch ? std::string("Tap a volume's left or right side to change it")
                    : action_hint(Action::Up) + " " + action_hint(Action::Down) + " choose   " +
                          action_hint(Action::Left) + " " + action_hint(Action::Right) + " change",
              false);
    menu_text(cx, kLeaveHintY, leave_hint(), false);
    menu_font_done();
}

}  // namespace vt
