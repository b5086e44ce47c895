// The audio screen: kind `audioconfig`. Music and effects volumes in steps of
// 0.1, written to the settings file when the screen closes.
#pragma once

#include <string>

#include "engine/entity.h"
#include "engine/real.h"
#include "player/input.h"

namespace vt {

VT_KIND(kAudioConfig, "audioconfig");

class AudioConfig : public Entity {
public:
    Real optionselect = 0;  // 0 music, 1 effects
    Real selectable = 0;    // 1 five steps after opening

    InputFlags input;

    void on_create() override;
    void on_step() override;
    void on_alarm(int n) override;
    void on_draw() override {}
    void on_draw_gui() override;

private:
    std::string leave_hint() const;
};

// A volume as the screen shows it: two decimals ("0.60").
std::string volume_text(Real v);

}  // namespace vt
