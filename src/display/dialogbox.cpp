/*
 * Runs a paged text box from its slide in to its removal. The step eases the box and portrait into
 * place and reads the jump key, while the shown pass raises the character count that drawing cuts
 * the page to. Closing starts the slide out and an alarm that frees the player, with cleanup as
 * the fallback.
 */
#include "display/dialogbox.h"

#include <algorithm>

#include "display/string_wrap.h"
#include "engine/world.h"
#include "player/player.h"
#include "world/runstate.h"

namespace vt {
namespace {

KindDef<DialogBox> dialogbox_kind{kDialogBox, {.depth = -9}};

constexpr Real kHidden = 540;  // below the overlay canvas

void release_player() {
    if (Player* p = the_player()) p->enter(PlayerState::normal);
}

}  // namespace

std::string& DialogBox::page() {
    // A negative index reads page 0, and one past the end grows the list with empty pages: index 2
    // with one page makes three. Growing can move the strings, so don't keep an earlier reference
    // across a call.
    const int i = std::max(0, to_int(text_current));
    if (text.size() <= static_cast<size_t>(i)) text.resize(static_cast<size_t>(i) + 1);
    return text[static_cast<size_t>(i)];
}

void DialogBox::wrap_page() {
    std::string& p = page();
    p = string_wrap(p, text_width);
}

void DialogBox::on_create() {
    getinput(in);
    wrap_page();
}

void DialogBox::on_step() {
    if (showdialog == 1) {
        dialogbox_y = lerp(dialogbox_y, 0, 0.12);
        dialogchar_y = lerp(dialogchar_y, 332, 0.12);
    } else {
        dialogbox_y = lerp(dialogbox_y, kHidden, 0.18);
        // Follows the box's new place, not its own.
        dialogchar_y = lerp(dialogbox_y, 1280, 0.18);
        if (dialogbox_y == kHidden) {
            world().remove(this);
            return;
        }
    }

    getinput(in);

    if (in.key_jump) {
        const Real len = static_cast<double>(page().size());
        if (char_current < len) {
            char_current = len;
        } else if (text_current >= text_last) {
            // The box still reads the key while sliding out; without this test each further press
            // would set the alarm back to 5 and hold the player longer.
            if (showdialog == 1) {
                showdialog = 0;
                alarm[0] = 5;
            }
        } else {
            text_current += 1;
            // Must follow the page change, since wrapping works on the current page.
            wrap_page();
            char_current = 0;
        }
    }
}

void DialogBox::on_alarm(int n) {
    if (n != 0) return;
    released_ = true;
    release_player();
}

void DialogBox::on_room_start() { wrap_page(); }

// Should the room end under an open box (a sign beside a door the player was
// already walking into), the player must not stay held in the next room.
void DialogBox::on_cleanup() {
    if (released_) return;
    released_ = true;
    Player* p = the_player();
    // Only a player still frozen is released, so any other state is left alone.
    if (p != nullptr && p->in_state(PlayerState::frozen)) release_player();
}

// The page types out as it is shown.
void DialogBox::on_shown() {
    if (showdialog != 1) return;
    const Real len = static_cast<double>(page().size());
    if (char_current < len) char_current += char_speed;
}

void DialogBox::on_draw_gui() {
    World& w = world();
    Draw& d = w.draw();
    d.set_font(&run().font);
    d.set_halign(HAlign::Left);
    d.set_valign(VAlign::Top);
    d.set_color(c_white);
    d.set_alpha(1);

    if (const Sprite* portrait = w.assets().sprite("spr_dialogchar"))
        d.sprite_ext(portrait, 0, 125, dialogchar_y, 1, 1, 0, c_white, 1);
    if (const Sprite* box = w.assets().sprite("spr_dialogbox"))
        d.sprite_ext(box, 0, 0, dialogbox_y, 1, 1, 0, c_white, 0.65);

    if (showdialog == 1) {
        const std::string& p = page();
        // The fractional count can step past the page's end, so it is clamped before the cut.
        const int n = std::clamp(to_int(char_current), 0, static_cast<int>(p.size()));
        d.text(text_x, text_y, p.substr(0, static_cast<size_t>(n)));
    }
}

}  // namespace vt
