#include "frontend/options.h"

#include <string>

#include "audio/music.h"
#include "audio/sound.h"
#include "display/camera.h"
#include "engine/assets.h"
#include "engine/world.h"
#include "frontend/audioconfig.h"
#include "frontend/keyconfig.h"
#include "frontend/keyname.h"
#include "frontend/menu.h"
#include "frontend/pause.h"
#include "frontend/prompt.h"
#include "frontend/settings.h"
#include "frontend/speedrunconfig.h"
#include "touch/touch_overlay.h"
#include "world/rooms.h"
#include "world/runstate.h"

namespace vt {

static KindDef<OptionsScreen> options_kind{kOptions, {.depth = -6}};

namespace {

constexpr int kCredits = 0;
constexpr int kTimer = 1;
constexpr int kTouchEditor = 2;
constexpr int kAudio = 3;
constexpr int kLastEntry = kAudio;
// The speedrun screen (splits, ghost, export) is the timer entry's own
// sub-choice: jump on it opens the screen, and a small line under the
// entries says so (on a touch screen, always, and a tap on it opens it).
constexpr double kSpeedrunHintY = 352;
constexpr double kHintScale = 0.5;
// The hint lines that a finger may tap as well.
constexpr int kTapBack = 10;
constexpr int kTapKeys = 11;
constexpr int kTapSpeedrun = 12;

// Depth of the screens opened from here: in front of the options screen.
constexpr double kSubScreenDepth = -7;

constexpr double kCreditsStep = 0.1;
constexpr double kCreditsTop = 4;

// The key configuration has no row of its own; the attack key opens it, and
// this line at the foot of the screen says so. Above it, the keys that move,
// choose, change and leave.
constexpr double kKeyHintY = 480;
constexpr double kMoveHintY = 390;
constexpr double kLeaveHintY = 430;

constexpr const char* kEntryText[kLastEntry + 1] = {"PORT CREDTIS", "SPEEDRUN TIMER",
                                                    "REBIND BUTTONS", "AUDIO CONFIG"};
constexpr double kEntryY[kLastEntry + 1] = {100, 150, 250, 300};
constexpr double kTimerStateY = 200;  // "Enabled" or "Disabled", under its entry
constexpr MenuPanel kPanel{200, 72, 760, 344, "OPTIONS"};

bool sub_screen_open() {
    return world().exists(kKeyConfig) || world().exists(kAudioConfig) || world().exists(kSpeedrunConfig);
}

}  // namespace

OptionsScreen* the_options() { return world().find_as<OptionsScreen>(kOptions); }

void OptionsScreen::on_create() {
    getinput(input);
    option_st = settings_read_speedrun_timer();
}

// On the title screen nothing behind the options may run, the title's own
// entities included; only the controllers and the screens opened from here.
void OptionsScreen::keep_title_asleep() {
    world().deactivate_all_except({this});
    for (KindRef k : {kMusic, kCamera, kPause, kKeyConfig, kAudioConfig, kSpeedrunConfig}) reactivate(k);
}

void OptionsScreen::switch_timer(double on) {
    option_st = on;
    settings_write_speedrun_timer(on);
    World::log("option saved!");
    run().speedruntimer = on;
}

// The entry or hint line under a finger that just landed, or -1. In the
// layout editor fingers drag the controls and choose nothing here.
int OptionsScreen::tapped_entry() const {
    if (touch_edit_mode > 0) return -1;
    const Real cx = menu_center_x();
    if (text_tapped(cx, kTimerStateY, timer_text())) return kTimer;
    for (int i = 0; i <= kLastEntry; ++i)
        if (text_tapped(cx, kEntryY[i], kEntryText[i])) return i;
    if (text_tapped(cx, kLeaveHintY, leave_hint())) return kTapBack;
    if (text_tapped(cx, kKeyHintY, keys_hint())) return kTapKeys;
    const bool hint_shown = to_int(optionselect) == kTimer || input_in_use() == InputKind::Touch;
    if (hint_shown && text_tapped(cx, kSpeedrunHintY, speedrun_hint())) return kTapSpeedrun;
    return -1;
}

std::string OptionsScreen::timer_text() const { return option_st == 1 ? "Enabled" : "Disabled"; }

std::string OptionsScreen::move_hint() const {
    if (input_in_use() == InputKind::Touch) return "Tap a choice";
    return action_hint(Action::Up) + " " + action_hint(Action::Down) + " choose   " +
           action_hint(Action::Jump) + " select";
}

std::string OptionsScreen::leave_hint() const {
    if (input_in_use() == InputKind::Touch) return "Tap here to go back";
    return action_hint(Action::Left) + " " + action_hint(Action::Right) + " timer   " +
           action_hint(Action::Start) + " back";
}

std::string OptionsScreen::speedrun_hint() const {
    if (input_in_use() == InputKind::Touch) return "Tap here for splits and ghost";
    return action_hint(Action::Jump) + " for splits and ghost";
}

void OptionsScreen::open_speedrun_screen() {
    world().spawn(kSpeedrunConfig, x, y, kSubScreenDepth);
    soundeffect("sfx_footstep");
}

std::string OptionsScreen::keys_hint() const {
    return press_prompt(Action::Attack, "to change the keys");
}

void OptionsScreen::close() {
    World& w = world();
    menu_sound_back();
    // Left while the layout editor is open, the editor ends as the pause
    // key ends it: the layout is saved and the play keys come back.
    if (touch_edit_mode > 0)
        if (TouchOverlay* t = the_touch_overlay()) t->goback = 1;
    w.remove(this);
    // Opened from the pause menu, the options hand back a world that is
    // still paused: waking it would let the player, the clock and the
    // chaser run unseen behind the opaque menu.
    Pause* menu = the_pause();
    if (menu && menu->pause) menu->freeze_world();
    else w.activate_all();
}

bool OptionsScreen::browse() {
    World& w = world();
    getinput(input);
    if (input.key_up2 || key_pressed_now(kArrowUp)) {
        menu_sound_move();
        if (optionselect > 0) optionselect -= 1;
    }
    if (input.key_down2 || key_pressed_now(kArrowDown)) {
        menu_sound_move();
        if (optionselect < kLastEntry) optionselect += 1;
    }
    // A tap on an entry highlights it and chooses it at once.
    const int tapped = tapped_entry();
    const bool tapped_entry_row = tapped >= 0 && tapped <= kLastEntry;
    if (tapped_entry_row) optionselect = tapped;
    const bool choose = input.key_jump || tapped_entry_row;
    if (input.start_pressed || input.pad_back || tapped == kTapBack) {
        close();
        return false;
    }
    if (tapped == kTapSpeedrun) {
        open_speedrun_screen();
        return true;
    }
    switch (to_int(optionselect)) {
        case kCredits:
            if (choose && credits == 0) credits = 1;
            break;
        case kTimer:
            if (input.key_left2 == -1 || key_pressed_now(kArrowLeft)) switch_timer(0);
            if (input.key_right2 || key_pressed_now(kArrowRight)) switch_timer(1);
            if (tapped == kTimer) switch_timer(option_st == 1 ? 0 : 1);
            if (input.key_jump) open_speedrun_screen();
            break;
        case kTouchEditor:
            if (choose) {
                // Without on-screen controls there is no layout to edit: the
                // entry rebinds the keys and the pad's buttons instead.
                if (w.exists(kTouchOverlay)) {
                    isinoptions = 1;
                    touch_edit_mode = 1;
                } else {
                    w.spawn(kKeyConfig, x, y, kSubScreenDepth);
                }
                soundeffect("sfx_footstep");
                menu_sound_choose();
            }
            break;
        case kAudio:
            if (choose) {
                w.spawn(kAudioConfig, x, y, kSubScreenDepth);
                soundeffect("sfx_footstep");
                menu_sound_choose();
            }
            break;
        default:
            break;
    }
    if ((input.key_attack || tapped == kTapKeys) && !sub_screen_open()) {
        w.spawn(kKeyConfig, x, y, kSubScreenDepth);
        soundeffect("sfx_footstep");
        menu_sound_choose();
    }
    return true;
}

void OptionsScreen::run_credits() {
    if (credits == 1) alphac += kCreditsStep;
    if (alphac == kCreditsTop) credits = 2;
    if (credits == 2) alphac -= kCreditsStep;
    if (alphac == 0 && credits == 2) credits = 0;
}

void OptionsScreen::on_step() {
    if (room_rules().title) keep_title_asleep();
    if (!sub_screen_open() && !browse()) return;
    reactivate(kTouchOverlay);
    if (touch_edit_mode > 0) touch_edit_frames += 1;
    run_credits();
}

void OptionsScreen::on_draw_gui() {
    menu_backdrop();
    menu_panel(kPanel);
    menu_font(HAlign::Center);
    const Real cx = menu_center_x();
    const int sel = to_int(optionselect);
    for (int i = 0; i <= kLastEntry; ++i) {
        menu_text(cx, kEntryY[i], kEntryText[i], sel == i);
        if (sel == i) menu_cursor(cx, kEntryY[i], kEntryText[i], HAlign::Center);
        if (i == kTimer) menu_text(cx, kTimerStateY, timer_text(), sel == i);
    }
    if (sel == kTimer || input_in_use() == InputKind::Touch)
        world().draw().text_ext(cx, kSpeedrunHintY, speedrun_hint(), kHintScale, kHintScale, 0, c_white,
                                kDimmed);
    menu_text(cx, kMoveHintY, move_hint(), false);
    menu_text(cx, kLeaveHintY, leave_hint(), false);
    menu_text(cx, kKeyHintY, keys_hint(), false);
    menu_font_done();
    // The credits show on every machine, touch screen or not; the on-screen
    // controls, where there are any, stay drawn above them.
    if (credits == 1) {
        Draw& d = world().draw();
        const Assets& a = world().assets();
        d.sprite_ext(a.sprite("asd"), 0, 0, 0, 1, 1, 0, c_white, alphac);
        d.sprite_ext(a.sprite("vdssdsd"), 0, 100, 100, 1, 1, 0, c_white, alphac);
    }
}

}  // namespace vt
