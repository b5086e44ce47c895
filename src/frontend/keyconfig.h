// The key configuration: kind `keyconfig`. Rebinds eight keyboard actions
// and seven of the pad's; leaving through "BACK" (or the pad's B) writes
// seven of each to the settings file (the pause key lasts for the current run
// only).
#pragma once

#include <string>

#include "engine/entity.h"
#include "engine/real.h"
#include "player/input.h"

namespace vt {

VT_KIND(kKeyConfig, "keyconfig");

class KeyConfig : public Entity {
public:
    Real keyselect = 0;   // highlighted row: -1 "BACK", 0 to 7 the actions
    Real selecting = -1;  // the row waiting for a key, or -1
    Real selectable = 0;  // 1 five steps after opening or choosing a row

    InputFlags input;

    void on_create() override;
    void on_step() override;
    void on_alarm(int n) override;
    void on_draw() override {}
    void on_draw_gui() override;

private:
    void leave();
    void cancel_wait();
    std::string hint() const;
    int tapped_row() const;
    int waiting_old_key_ = 0;
};

// The run-state binding shown on a row (0 up ... 7 pause), or nullptr.
int* keyconfig_binding(int row);
// The pad's binding on a row, or nullptr (the pause row keeps Start).
int* keyconfig_pad_binding(int row);

}  // namespace vt
