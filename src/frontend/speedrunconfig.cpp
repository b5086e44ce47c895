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

constexpr int kSplitsRow = 0;
constexpr int kGhostRow = 1;
constexpr int kExportRow = 2;
constexpr int kLastRow = kExportRow;
// Steps after opening before the pause key may close the screen again.
constexpr int kOpenWait = 5;

constexpr double kMoveHintY = 440;
constexpr double kLeaveHintY = 480;

}  // namespace

int export_splits_files() {
    int n = 0;
    const bool by_level = speedrun_options().by_level;
    for (Route r : kRoutes) {
        RouteBests b;
        std::string note;
        const std::string path = bests_path(run().data_dir, r);
        if (the_speedrun()) b = the_speedrun()->bests(r);
        else if (load_bests(path, r, b, note) != LoadStatus::ok) continue;
        std::string lss = path.substr(0, path.size() - 5) + ".lss";  // ".json" -> ".lss"
        if (write_lss(lss, r, b, by_level)) ++n;
    }
    return n;
}

void SpeedrunConfig::on_create() {
    optionselect = kSplitsRow;
    selectable = 0;
    alarm[0] = kOpenWait;
}

void SpeedrunConfig::on_alarm(int n) {
    if (n == 0) selectable = 1;
}

void SpeedrunConfig::on_step() {
    getinput(input);
    if (input.key_up2 || key_pressed_now(kArrowUp)) {
        if (optionselect > kSplitsRow) optionselect -= 1;
        soundeffect("sfx_footstep");
    }
    if (input.key_down2 || key_pressed_now(kArrowDown)) {
        if (optionselect < kLastRow) optionselect += 1;
        soundeffect("sfx_footstep");
    }
    if ((input.start_pressed || input.pad_back) && selectable == 1) {
        world().remove(this);
        return;
    }
    const bool left = input.key_left2 == -1 || key_pressed_now(kArrowLeft);
    const bool right = input.key_right2 || key_pressed_now(kArrowRight);
    SpeedrunOptions& o = speedrun_options();
    switch (to_int(optionselect)) {
        case kSplitsRow:
            if (left || right) {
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
            if (input.key_jump && selectable == 1) {
                const int n = export_splits_files();
                exported = n == 0 ? "No best run yet" : n == 1 ? "1 file saved" : std::to_string(n) + " files saved";
                soundeffect("sfx_footstep");
            }
            break;
        default:
            break;
    }
}

void SpeedrunConfig::on_draw_gui() {
    const SpeedrunOptions& o = speedrun_options();
    menu_backdrop();
    menu_font(HAlign::Center);
    const Real cx = menu_center_x();
    const int sel = to_int(optionselect);
    menu_text(cx, 100, "SPLITS", sel == kSplitsRow);
    menu_text(cx, 150, o.by_level ? "By Level" : "By Room", sel == kSplitsRow);
    menu_text(cx, 200, "GHOST", sel == kGhostRow);
    menu_text(cx, 250, o.ghost ? "Shown" : "Hidden", sel == kGhostRow);
    menu_text(cx, 300, "EXPORT SPLITS", sel == kExportRow);
    if (!exported.empty()) menu_text(cx, 350, exported, sel == kExportRow);
    menu_text(cx, kMoveHintY,
              action_hint(Action::Up) + " " + action_hint(Action::Down) + " choose   " +
                  action_hint(Action::Left) + " " + action_hint(Action::Right) + " change   " +
                  action_hint(Action::Jump) + " export",
              false);
    menu_text(cx, kLeaveHintY, action_hint(Action::Start) + " back", false);
    menu_font_done();
}

}  // namespace vt
