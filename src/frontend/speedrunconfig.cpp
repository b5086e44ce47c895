/*
 * Runs a three-row menu that changes the speedrun options and exports the best runs. Each step
 * merges keys, pad and taps into left, right and choose, and a single switch on the selected row
 * then acts on them. A changed option is saved at once, while the export leaves its result in a
 * string that the draw code shows under its row. Tap tests and drawing use the same positions and
 * texts, so the two must be changed together.
 */
#include "frontend/speedrunconfig.h"

#include "app/lss.h"
#include "app/runfile.h"
#include "app/speedrun.h"
#include "audio/sound.h"
#include "engine/world.h"
#include "frontend/menu.h"
#include "frontend/prompt.h"
#include "world/runstate.h"

namespace vt {

static KindDef<SpeedrunConfig> speedrunconfig_kind{kSpeedrunConfig, {.depth = -7}};

namespace {

// A row number is at once the value of optionselect and the index into kRowText and kRowY. A new
// row needs an entry in both arrays, and kLastRow must name the final one.
constexpr int kSplitsRow = 0;
constexpr int kGhostRow = 1;
constexpr int kExportRow = 2;
constexpr int kLastRow = kExportRow;
// Steps after opening before the pause key may close the screen again.
constexpr int kOpenWait = 5;

constexpr double kMoveHintY = 440;
constexpr double kLeaveHintY = 480;

constexpr const char* kRowText[kLastRow + 1] = {"SPLITS", "GHOST", "EXPORT SPLITS"};
constexpr double kRowY[kLastRow + 1] = {100, 200, 300};
// The value is drawn this far under its row's name: the ghost row at 200 shows its value at 250.
constexpr double kValueBelow = 50;

}  // namespace

// The export row has no setting, so it shows the last result, which is empty until an export is
// made.
std::string SpeedrunConfig::value_text(int row) const {
    const SpeedrunOptions& o = speedrun_options();
    switch (row) {
        case kSplitsRow: return o.by_level ? "By Level" : "By Room";
        case kGhostRow: return o.ghost ? "Shown" : "Hidden";
        default: return exported;
    }
}

// Both the tap test and the drawing call this, so the text tested is the text on the screen.
std::string SpeedrunConfig::leave_hint() const {
    if (input_in_use() == InputKind::Touch) return "Tap here to go back";
    return action_hint(Action::Start) + " back";
}

// Goes through the routes one by one; a route that cannot be loaded or written is left out of the
// count and does not stop the rest.
int export_splits_files() {
    int n = 0;
    const bool by_level = speedrun_options().by_level;
    for (Route r : kRoutes) {
        RouteBests b;
        std::string note;
        const std::string path = bests_path(run().data_dir, r);
        if (path.empty()) continue;
        // Bests held by a live speedrun entity are preferred to the file. Only without one is the
        // file loaded, and then anything but ok skips the route.
        if (the_speedrun()) b = the_speedrun()->bests(r);
        else if (load_bests(path, r, b, note) != LoadStatus::ok) continue;
        std::string lss = path.substr(0, path.size() - 5) + ".lss";  // ".json" -> ".lss"
        if (write_lss(lss, r, b, by_level)) ++n;
    }
    return n;
}

void SpeedrunConfig::on_create() {
    // The file is the truth: another copy of the game may have changed it.
    speedrun_options_load();
    optionselect = kSplitsRow;
    // Until the alarm fires, leaving, exporting and taps are all ignored. Moving the cursor and
    // switching with left or right work from the first step.
    selectable = 0;
    alarm[0] = kOpenWait;
}

void SpeedrunConfig::on_alarm(int n) {
    if (n == 0) selectable = 1;
}

// Callers return straight after this, so that no more input is handled for a screen already
// removed.
void SpeedrunConfig::leave() {
    menu_sound_back();
    world().remove(this);
}

void SpeedrunConfig::on_step() {
    getinput(input);
    // The cursor stops at the first and last row and does not wrap, but the move sound plays there
    // as well.
    if (input.key_up2 || key_pressed_now(kArrowUp)) {
        if (optionselect > kSplitsRow) optionselect -= 1;
        menu_sound_move();
    }
    if (input.key_down2 || key_pressed_now(kArrowDown)) {
        if (optionselect < kLastRow) optionselect += 1;
        menu_sound_move();
    }
    if ((input.start_pressed || input.pad_back) && selectable == 1) {
        leave();
        return;
    }
    // key_left2 is compared with -1 because left is reported as a negative value.
    bool left = input.key_left2 == -1 || key_pressed_now(kArrowLeft);
    bool right = input.key_right2 || key_pressed_now(kArrowRight);
    bool choose = input.key_jump && selectable == 1;
    SpeedrunOptions& o = speedrun_options();
    // A finger taps a row's name or value: the row is chosen and its
    // switch turns over; a tap on the foot line goes back.
    const Real cx = menu_center_x();
    if (selectable == 1) {
        // The foot line is tested before the rows, so a tap that leaves cannot also change a
        // setting.
        if (text_tapped(cx, kLeaveHintY, leave_hint())) {
            leave();
            return;
        }
        for (int row = kSplitsRow; row <= kLastRow; ++row) {
            if (!text_tapped(cx, kRowY[row], kRowText[row]) && !text_tapped(cx, kRowY[row] + kValueBelow, value_text(row)))
                continue;
            optionselect = row;
            // A tap is turned into the arrow that flips the switch. With "By Level" on, left
            // becomes true and right false, so by_level is set to false and the row reads "By
            // Room". The export row looks only at choose.
            const bool on = row == kSplitsRow ? o.by_level : o.ghost;
            left = on;
            right = !on;
            choose = true;
        }
    }
    switch (to_int(optionselect)) {
        case kSplitsRow:
            if (left || right) {
                // The option takes the value of right, so if both directions arrive in one step,
                // right wins.
                o.by_level = right;
                speedrun_options_save();
            }
            break;
        case kGhostRow:
            if (left || right) {
                o.ghost = right;
                speedrun_options_save();
            }
            break;
        case kExportRow:
            if (choose) {
                const int n = export_splits_files();
                exported = n == 0 ? "No best run yet" : n == 1 ? "1 file saved" : std::to_string(n) + " files saved";
                soundeffect("sfx_footstep");
                menu_sound_choose();
            }
            break;
        default:
            break;
    }
}

void SpeedrunConfig::on_draw_gui() {
    menu_backdrop();
    menu_font(HAlign::Center);
    const Real cx = menu_center_x();
    const int sel = to_int(optionselect);
    for (int row = kSplitsRow; row <= kLastRow; ++row) {
        menu_text(cx, kRowY[row], kRowText[row], sel == row);
        const std::string v = value_text(row);
        // Skips the line under the export row while there is no result to show.
        if (!v.empty()) menu_text(cx, kRowY[row] + kValueBelow, v, sel == row);
    }
    menu_text(cx, kMoveHintY,
              input_in_use() == InputKind::Touch
                  ? std::string("Tap a choice")
                  : action_hint(Action::Up) + " " + action_hint(Action::Down) + " choose   " +
                        action_hint(Action::Left) + " " + action_hint(Action::Right) + " change   " +
                        action_hint(Action::Jump) + " export",
              false);
    menu_text(cx, kLeaveHintY, leave_hint(), false);
    menu_font_done();
}

}  // namespace vt
