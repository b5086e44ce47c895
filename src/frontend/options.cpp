#include "frontend/options.h"

#include <string>

#include "audio/sound.h"
#include "engine/world.h"
#include "frontend/keyname.h"
#include "frontend/menu.h"
#include "frontend/pause.h"
#include "frontend/prompt.h"
#include "frontend/settings.h"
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
// sub-choice: jump on it opens the screen, and this line says so.
constexpr double kSpeedrunHintY = 352;
constexpr double kHintScale = 0.5;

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

bool OptionsScreen::browse() {
    World& w = world();
    getinput(input);
    if (input.key_up2 || key_pressed_now(kArrowUp)) {
        soundeffect("sfx_footstep");
        if (optionselect > 0) optionselect -= 1;
    }
    if (input.key_down2 || key_pressed_now(kArrowDown)) {
        soundeffect("sfx_footstep");
        if (optionselect < kLastEntry) optionselect += 1;
    }
    if (input.start_pressed || input.pad_back) {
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
        return false;
    }
    switch (to_int(optionselect)) {
        case kCredits:
            if (input.key_jump && credits == 0) credits = 1;
            break;
        case kTimer:
            if (input.key_left2 == -1 || key_pressed_now(kArrowLeft)) switch_timer(0);
            if (input.key_right2 || key_pressed_now(kArrowRight)) switch_timer(1);
            if (input.key_jump) {
                w.spawn(kSpeedrunConfig, x, y, kSubScreenDepth);
                soundeffect("sfx_footstep");
            }
            break;
        case kTouchEditor:
            if (input.key_jump) {
                isinoptions = 1;
                touch_edit_mode = 1;
                soundeffect("sfx_footstep");
            }
            break;
        case kAudio:
            if (input.key_jump) {
                w.spawn(kAudioConfig, x, y, kSubScreenDepth);
                soundeffect("sfx_footstep");
            }
            break;
        default:
            break;
    }
    if (input.key_attack && !sub_screen_open()) {
        w.spawn(kKeyConfig, x, y, kSubScreenDepth);
        soundeffect("sfx_footstep");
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
        if (i == kTimer) menu_text(cx, kTimerStateY, option_st == 1 ? "Enabled" : "Disabled", sel == i);
    }
    const bool touch = input_in_use() == InputKind::Touch;
    if (sel == kTimer) {
        const std::string hint = action_hint(Action::Jump) + " for splits and ghost";
        world().draw().text_ext(cx, kSpeedrunHintY, hint, kHintScale, kHintScale, 0, c_white, kDimmed);
    }
    menu_text(cx, kMoveHintY,
              touch ? std::string("Tap a choice")
                    : action_hint(Action::Up) + " " + action_hint(Action::Down) + " choose   " +
                          action_hint(Action::Jump) + " select",
              false);
    menu_text(cx, kLeaveHintY,
              touch ? std::string("Tap here to go back")
                    : action_hint(Action::Left) + " " + action_hint(Action::Right) + " timer   " +
                          action_hint(Action::Start) + " back",
              false);
    menu_text(cx, kKeyHintY, press_prompt(Action::Attack, "to change the keys"), false);
    menu_font_done();
}

}  // namespace vt
