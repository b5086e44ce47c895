#include "frontend/pause.h"

#include <string>

#include "audio/music.h"
#include "engine/assets.h"
#include "engine/world.h"
#include "frontend/menu.h"
#include "frontend/options.h"
#include "frontend/prompt.h"
#include "level/fadeout.h"
#include "platform/platform.h"
#include "player/player.h"
#include "touch/touch_overlay.h"
#include "world/flow.h"
#include "world/rooms.h"

namespace vt {

// Drawn above the heads-up display, the clock and dialog boxes, below the
// options screen that it opens.
static KindDef<Pause> pause_kind{kPause, {.depth = -10, .persistent = true}};

namespace {

constexpr double kSlide = 0.12;
constexpr double kHiddenY = 640;  // below the canvas
constexpr int kEntries = 5;
constexpr const char* kEntryText[kEntries] = {"RESUME", "RESTART LEVEL", "BACK TO TUTORIAL",
                                              "OPTIONS", "EXIT LEVEL"};
constexpr double kEntryY[kEntries] = {150, 200, 250, 300, 350};
constexpr double kRowGap = 50;
constexpr MenuPanel kPanel{320, 122, 640, 394, "PAUSED"};
constexpr double kHintY = 420;
// The pause pattern's ground colour (blue in the high byte).
constexpr int kCover = 0x2a1624;

constexpr int kResume = 0;
constexpr int kRestart = 1;
constexpr int kBackToTutorial = 2;
constexpr int kOptionsEntry = 3;
constexpr int kExit = 4;

// Steps after a menu choice during which the menu cannot open again.
constexpr int kCooldown = 25;
// Steps before the first pause of a run takes input.
constexpr int kFirstPauseWait = 50;

// With no player, or a player without a sprite, the answer is false and the door does not hold the
// menu back.
bool walking_into_door() {
    const Player* p = the_player();
    return p && p->sprite_index && p->sprite_index->name == "spr_player_doorin";
}

}  // namespace

Pause* the_pause() { return world().find_as<Pause>(kPause); }

std::array<Real*, 5> Pause::entry_y() { return {&opt1y, &opt2y, &opt3y, &opt4y, &opt5y}; }

void Pause::on_create() {
    pause = 0;
    select = 0;
    for (Real* y : entry_y()) *y = kHiddenY;
    selectable = 0;
    bgalpha = 0;
    pausecooldown = 0;
    bgx = 0;
    bgy = 0;
}

// The alarm leads to on_alarm, which sets selectable. As that stays 1, the 50 steps hold back
// input only on the first pause; later alarms change nothing.
void Pause::open() {
    pause = 1;
    freeze_world();
    alarm[0] = kFirstPauseWait;
}

void Pause::freeze_world() {
    // This puts the music to sleep as well, so waking it has to come second.
    world().deactivate_all_except({this});
    reactivate(kMusic);
}

void Pause::perform(int entry) {
    World& w = world();
    menu_sound_choose();
    switch (entry) {
        case kResume:
            w.activate_all();
            pause = 0;
            if (Music* m = the_music()) m->muscontinue = 1;
            break;
        case kRestart: {
            pause = 0;
            const std::string& to = room_rules().restart_room;
            if (!to.empty()) w.goto_room(to);
            pausecooldown = kCooldown;
            w.activate_all();
            reset();
            break;
        }
        case kBackToTutorial:
            w.goto_room(kRoomTutorialStart);
            pause = 0;
            pausecooldown = kCooldown;
            w.activate_all();
            reset();
            break;
        case kOptionsEntry:
            w.spawn(kOptions, x, y, -6);
            pausecooldown = kCooldown;
            break;
        case kExit:
            w.goto_room(kRoomTitle);
            pause = 0;
            pausecooldown = kCooldown;
            w.activate_all();
            reset();
            break;
        default:
            break;
    }
}

void Pause::on_step() {
    World& w = world();
    getinput(input);
    bgx -= 1;
    bgy -= 1;
    pausecooldown -= 1;
    // A window that loses the focus (a tab hidden, another program in front)
    // asks for the menu as the pause key does; the wish waits out a room
    // change or a door, and lapses where no pause can open.
    if (w.input().focus_lost() && !pause) pause_wanted_ = true;
    if (pause || room_rules().pause_refused || room_rules().still) pause_wanted_ = false;

    if (pause) {
        for (int i = 0; i < kEntries; ++i) {
            Real& y = *entry_y()[static_cast<size_t>(i)];
            y = lerp(y, kEntryY[i], kSlide);
        }
        if (bgalpha < 1) bgalpha += 0.2;
        else bgalpha = 1;
    } else if (!room_rules().still) {
        for (Real* y : entry_y()) *y = lerp(*y, kHiddenY, kSlide);
        if (bgalpha > 0) bgalpha -= 0.1;
        else bgalpha = 0;
        // On the press, once: a pad's Start held through the menu's choice
        // must not open it again.
        if ((input.start_pressed || pause_wanted_) && !room_rules().pause_refused &&
            !w.exists(kFadeOut) && !walking_into_door() && pausecooldown <= 0) {
            pause_wanted_ = false;
            open();
        }
    }

    if (pause && selectable == 1 && !w.exists(kOptions)) {
        // The keyboard moves the highlight by its arrow keys alone; the pad by
        // its bound up and down and its stick.
        const Real was = select;
        if ((key_pressed_now(kArrowUp) || input.pad_up2) && select != 0) select -= 1;
        if ((key_pressed_now(kArrowDown) || input.pad_down2) && select != kEntries - 1) select += 1;
        if (select != was) menu_sound_move();
        if (input.key_jump) perform(to_int(select));
        else if (const int tapped = tapped_entry(); tapped >= 0) {
            select = tapped;
            perform(tapped);
        }
    }

    reactivate(kTouchOverlay);
}

// The keyboard moves the highlight by its arrows whatever the bindings, the
// pad by its own up and down, a finger by a tap.
std::string Pause::hint() const {
    switch (input_in_use()) {
        case InputKind::Touch: return "Tap a choice";
        case InputKind::Pad:
            return action_hint(Action::Up) + " " + action_hint(Action::Down) + " choose   " +
                   action_hint(Action::Jump) + " select";
        case InputKind::Keyboard: break;
    }
    return key_hint(kArrowUp) + " " + key_hint(kArrowDown) + " choose   " +
           action_hint(Action::Jump) + " select";
}

// The entry under a finger that just landed, where it is drawn now, or -1.
int Pause::tapped_entry() {
    for (int i = 0; i < kEntries; ++i)
        if (text_tapped(menu_center_x(), *entry_y()[static_cast<size_t>(i)], kEntryText[i])) return i;
    return -1;
}

void Pause::on_alarm(int n) {
    if (n == 0) selectable = 1;
}

void Pause::on_draw_gui() {
    World& w = world();
    if (w.exists(kOptions)) return;
    // Paused, the world behind stops drawing all at once (its entities are
    // asleep, its tiles are not): the pattern's own colour covers it from the
    // first frame, and the pattern fades in over that.
    if (pause) w.draw().rectangle_color(0, 0, platform::kCanvasW, platform::kCanvasH, kCover, 1);
    // Off the canvas there is nothing to see; skipping keeps the trace clean.
    if (bgalpha <= 0) return;
    if (const Sprite* bg = w.assets().sprite("bg_pause"))
        w.draw().sprite_tiled(bg, 0, bgx, bgy, c_white, bgalpha);
    const Real shown = min(bgalpha, 1);
    menu_panel(kPanel, shown);
    menu_font(HAlign::Center);
    const Real cx = menu_center_x();
    // The entries slide as one column, each a row's height under the one
    // above it, so none ever runs into another on the way in or out.
    Real above = 0;
    for (int i = 0; i < kEntries; ++i) {
        Real y = *entry_y()[static_cast<size_t>(i)];
        if (i > 0) y = max(y, above + kRowGap);
        above = y;
        if (y >= platform::kCanvasH) continue;
        menu_text(cx, y, kEntryText[i], select == i);
        if (select == i) menu_cursor(cx, y, kEntryText[i], HAlign::Center, shown);
    }
    // The hint waits under the panel until the column has come to rest.
    if (above <= kEntryY[kEntries - 1] + 1)
        w.draw().text_color(cx, kHintY, hint(), c_white, shown * kDimmed);
    menu_font_done();
}

}  // namespace vt
