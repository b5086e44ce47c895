// The speedrun screen, opened from the options: splits by room or by level,
// the ghost of the best run on or off (both saved at once), and the export
// of the personal bests as LiveSplit splits files into the data folder.
#pragma once

#include <string>

#include "engine/entity.h"
#include "engine/real.h"
#include "player/input.h"

namespace vt {

VT_KIND(kSpeedrunConfig, "speedrunconfig");

class SpeedrunConfig : public Entity {
public:
    Real optionselect = 0;  // 0 splits, 1 ghost, 2 export
    Real selectable = 0;    // 1 five steps after opening
    std::string exported;   // what the last export did

    InputFlags input;

    void on_create() override;
    void on_step() override;
    void on_alarm(int n) override;
    void on_draw() override {}
    void on_draw_gui() override;

private:
    std::string value_text(int row) const;
    std::string leave_hint() const;
    // Goes back to the options screen with the menus' back cue.
    void leave();
};

// Writes "speedrun_ROUTE.lss" beside the best file of every route that has a
// personal best; the number of files written.
int export_splits_files();

}  // namespace vt
