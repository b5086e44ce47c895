#include "frontend/options.h"

#include <algorithm>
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

constexpr double kHintScale = 0.5;

// Depth of the screens opened from here: in front of the options screen.
constexpr double kSubScreenDepth = -7;

constexpr double kCreditsStep = 0.1;
constexpr double kCreditsTop = 4;

constexpr int kRowCount = option_row_count();
static_assert(option_entry_of(kSpeedrunTimerKey) >= 0, "the screen keeps the timer's switch as option_st");
// The panel closes this far under the lowest line of the rows, a switch's
// value included, so a row added to the table stays inside it.
constexpr int kPanelBelowRows = 44;
constexpr int panel_bottom() {
    double lowest = 0;
    for (const OptionEntry& e : kOptionTable)
        if (e.place == OptionPlace::Row) lowest = std::max({lowest, e.y, e.value_y});
    return static_cast<int>(lowest) + kPanelBelowRows;
}
constexpr MenuPanel kPanel{200, 72, 760, panel_bottom(), "OPTIONS"};

bool sub_screen_open() {
    return world().exists(kKeyConfig) || world().exists(kAudioConfig) || world().exists(kSpeedrunConfig);
}

}  // namespace

OptionsScreen* the_options() { return world().find_as<OptionsScreen>(kOptions); }

void OptionsScreen::on_create() {
    getinput(input);
    for (int i = 0; i < kOptionCount; ++i) {
        const OptionEntry& e = kOptionTable[i];
        if (e.place == OptionPlace::Row && e.key) shown[i] = settings_read_option(e.key, e.def);
    }
}

// On the title screen nothing behind the options may run, the title's own
// entities included; only the controllers and the screens opened from here.
void OptionsScreen::keep_title_asleep() {
    world().deactivate_all_except({this});
    for (KindRef k : {kMusic, kCamera, kPause, kKeyConfig, kAudioConfig, kSpeedrunConfig}) reactivate(k);
}

void OptionsScreen::set_switch(int entry, double on) {
    const OptionEntry& e = kOptionTable[entry];
    shown[entry] = on;
    settings_write_option(e.key, on);
    World::log("option saved!");
    run().*e.field = on;
}

bool OptionsScreen::line_shown(const OptionEntry& e) const {
    switch (e.place) {
        case OptionPlace::Saved: return false;
        case OptionPlace::Hint: {
            const int lit = option_row_entry(to_int(optionselect));
            return (lit >= 0 && kOptionTable[lit].action == e.action) || input_in_use() == InputKind::Touch;
        }
        default: return true;
    }
}

// The line or switch value under a finger that just landed, as its table
// index, or -1. In the layout editor fingers drag the controls and choose
// nothing here.
int OptionsScreen::tapped_entry() const {
    // Most steps no finger lands: no line's text is worth making then.
    if (touch_edit_mode > 0 || !world().input().any_tap()) return -1;
    const Real cx = menu_center_x();
    for (int i = 0; i < kOptionCount; ++i) {
        const OptionEntry& e = kOptionTable[i];
        if (!line_shown(e) || (e.place == OptionPlace::Foot && e.action == OptionAction::None)) continue;
        if (text_tapped(cx, e.y, line_text(i))) return i;
        if (e.place == OptionPlace::Row && e.key && text_tapped(cx, e.value_y, value_text(i))) return i;
    }
    return -1;
}

std::string OptionsScreen::line_text(int entry) const {
    const OptionEntry& e = kOptionTable[entry];
    if (e.label) return e.label;
    switch (e.action) {
        case OptionAction::None: return move_hint();
        case OptionAction::Back: return leave_hint();
        case OptionAction::Keys: return keys_hint();
        case OptionAction::Speedrun: return speedrun_hint();
        default: return "";
    }
}

std::string OptionsScreen::value_text(int entry) const { return shown[entry] == 1 ? "Enabled" : "Disabled"; }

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

std::string OptionsScreen::keys_hint() const {
    return press_prompt(Action::Attack, "to change the keys");
}

void OptionsScreen::open_screen(KindRef kind) {
    world().spawn(kind, x, y, kSubScreenDepth);
    soundeffect("sfx_footstep");
    menu_sound_choose();
}

bool OptionsScreen::act(OptionAction a, int entry) {
    switch (a) {
        case OptionAction::Flip:
            set_switch(entry, shown[entry] == 1 ? 0 : 1);
            break;
        case OptionAction::Credits:
            if (credits == 0) credits = 1;
            break;
        case OptionAction::Speedrun:
            open_screen(kSpeedrunConfig);
            break;
        case OptionAction::TouchEditor:
            // Without on-screen controls there is no layout to edit: the
            // entry rebinds the keys and the pad's buttons instead.
            if (!world().exists(kTouchOverlay)) {
                open_screen(kKeyConfig);
                break;
            }
            isinoptions = 1;
            touch_edit_mode = 1;
            soundeffect("sfx_footstep");
            menu_sound_choose();
            break;
        case OptionAction::Audio:
            open_screen(kAudioConfig);
            break;
        case OptionAction::Keys:
            open_screen(kKeyConfig);
            break;
        case OptionAction::Back:
            close();
            return false;
        case OptionAction::None:
            break;
    }
    return true;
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
    getinput(input);
    if (input.key_up2 || key_pressed_now(kArrowUp)) {
        menu_sound_move();
        if (optionselect > 0) optionselect -= 1;
    }
    if (input.key_down2 || key_pressed_now(kArrowDown)) {
        menu_sound_move();
        if (optionselect < kRowCount - 1) optionselect += 1;
    }
    // A tap on a row highlights it and chooses it at once; a tap on a line
    // below the rows does what the line says.
    const int tapped = tapped_entry();
    const bool tapped_row = option_entry_row(tapped) >= 0;
    const OptionAction tapped_line =
        tapped >= 0 && !tapped_row ? kOptionTable[tapped].action : OptionAction::None;
    if (tapped_row) optionselect = option_entry_row(tapped);
    const bool choose = input.key_jump || tapped_row;
    if (input.start_pressed || input.pad_back) {
        close();
        return false;
    }
    // The key configuration's line waits for the end, where the attack key
    // opens it too.
    if (tapped_line != OptionAction::None && tapped_line != OptionAction::Keys) return act(tapped_line, tapped);
    const int entry = option_row_entry(to_int(optionselect));
    if (entry >= 0) {
        const OptionEntry& row = kOptionTable[entry];
        if (row.key) {
            if (input.key_left2 == -1 || key_pressed_now(kArrowLeft)) set_switch(entry, 0);
            if (input.key_right2 || key_pressed_now(kArrowRight)) set_switch(entry, 1);
            if (tapped == entry) set_switch(entry, shown[entry] == 1 ? 0 : 1);
            if (input.key_jump && !act(row.action, entry)) return false;
        } else if (choose && !act(row.action, entry)) {
            return false;
        }
    }
    if ((input.key_attack || tapped_line == OptionAction::Keys) && !sub_screen_open())
        return act(OptionAction::Keys, -1);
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
    const int lit = option_row_entry(to_int(optionselect));
    for (int i = 0; i < kOptionCount; ++i) {
        const OptionEntry& e = kOptionTable[i];
        if (!line_shown(e)) continue;
        const std::string text = line_text(i);
        switch (e.place) {
            case OptionPlace::Row:
                menu_text(cx, e.y, text, i == lit);
                if (i == lit) menu_cursor(cx, e.y, text, HAlign::Center);
                if (e.key) menu_text(cx, e.value_y, value_text(i), i == lit);
                break;
            case OptionPlace::Hint:
                world().draw().text_ext(cx, e.y, text, kHintScale, kHintScale, 0, c_white, kDimmed);
                break;
            default:
                menu_text(cx, e.y, text, false);
                break;
        }
    }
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
