// The options screen: kind `options`, opened from the title screen and the
// pause menu. Credits, the speedrun timer switch, the touch-layout editor,
// the audio screen and the key configuration.
#pragma once

#include <string>

#include "engine/entity.h"
#include "engine/real.h"
#include "player/input.h"

namespace vt {

VT_KIND(kOptions, "options");

class OptionsScreen : public Entity {
public:
    Real optionselect = 0;      // highlighted entry, 0 to 3
    Real option_st = 0;         // the speedrun timer as the file holds it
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
    void switch_timer(double on);
    void run_credits();
    void close();
    int tapped_entry() const;
    std::string timer_text() const;
    std::string move_hint() const;
    std::string leave_hint() const;
    std::string keys_hint() const;
    std::string speedrun_hint() const;
    void open_speedrun_screen();
};

// The options screen, or nullptr.
OptionsScreen* the_options();

}  // namespace vt
