// The options screen: kind `options`, opened from the title screen and the
// pause menu. Credits, the speedrun timer switch, the touch-layout editor,
// the audio screen and the key configuration, laid out by the option table.
#pragma once

#include <array>
#include <string>

#include "engine/entity.h"
#include "engine/real.h"
#include "frontend/option_table.h"
#include "player/input.h"

namespace vt {

VT_KIND(kOptions, "options");

class OptionsScreen : public Entity {
public:
    Real optionselect = 0;      // highlighted row, 0 to 3
    // Each switch row as the file held it when the screen opened, then as
    // switched here; by table index.
    std::array<Real, kOptionCount> shown{};
    Real& option_st = shown[option_entry_of(kSpeedrunTimerKey)];  // the speedrun timer's
    Real isinoptions = 0;       // 1 once the touch-layout editor is requested
    Real touch_edit_mode = 0;   // 0 off, 1 requested here, 2 editor keys installed
    Real touch_edit_frames = 0; // steps counted while touch_edit_mode is above 0
    Real credits = 0;           // 0 idle, 1 fading in and shown, 2 running out
    Real alphac = 0;            // the credits picture's alpha counter

    InputFlags input;

    void on_create() override;
    void on_step() override;
    void on_draw() override {}
    void on_draw_gui() override;

private:
    void keep_title_asleep();
    // Returns false once the screen has closed itself.
    bool browse();
    void set_switch(int entry, double on);
    // Returns false once the screen has closed itself.
    bool act(OptionAction a, int entry);
    void open_screen(KindRef kind);
    void run_credits();
    void close();
    bool line_shown(const OptionEntry& e) const;
    std::string line_text(int entry) const;
    std::string value_text(int entry) const;
    int tapped_entry() const;
    std::string move_hint() const;
    std::string leave_hint() const;
    std::string keys_hint() const;
    std::string speedrun_hint() const;
};

// The options screen, or nullptr.
OptionsScreen* the_options();

}  // namespace vt
