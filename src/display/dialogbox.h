// The dialog box of the tutorial signs: it slides up from the bottom of the
// overlay, types its page out, and slides away again after the jump key has
// first completed and then closed it.
#pragma once

#include <string>
#include <vector>

#include "engine/entity.h"
#include "player/input.h"

namespace vt {

VT_KIND(kDialogBox, "dialogbox");

class DialogBox : public Entity {
public:
    std::vector<std::string> text{"Welcome to the Tutorial!"};
    Real text_current = 0;
    Real text_last = 0;
    Real text_width = 800;
    Real text_x = 42, text_y = 424;
    Real showdialog = 1;
    Real dialogbox_y = 540;
    Real dialogchar_y = 540;
    Real char_current = 1;
    Real char_speed = 0.35;
    InputFlags in;

    void on_create() override;
    void on_step() override;
    void on_alarm(int n) override;
    void on_room_start() override;
    void on_cleanup() override;
    void on_draw() override {}
    void on_draw_gui() override;
    void on_shown() override;

    // The page being shown (an empty page when the text has none there).
    std::string& page();

private:
    void wrap_page();
    bool released_ = false;
};

}  // namespace vt
