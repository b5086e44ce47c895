// Asynchronous dialogs drawn on the overlay in the game font: a login dialog
// (user name and a masked token) and a message box with one button.
//
// Opening one returns its id at once. While a dialog is up it is modal: it
// holds the keyboard, gamepad and mouse buttons, and the game behind it goes
// on running but sees no input. When the player answers, the answer reaches
// every active entity's on_dialog in the next step, carrying the id.
//
// Keyboard: Tab, Up and Down move between the fields and buttons, Enter
// confirms, Escape cancels, Backspace deletes, Ctrl+V pastes. Mouse: click a
// field to type in it, click a button. Gamepad: the pad or stick moves, A
// chooses (on a field it opens an on-screen keyboard), B goes back, Start
// confirms.
#pragma once

#include <string>
#include <vector>

#include "engine/entity.h"

namespace vt {

VT_KIND(kAsyncDialog, "async_dialog");

struct Font;

int show_login_dialog(const std::string& username, const std::string& password);
int show_message_box(const std::string& text);

// True while a dialog waits for the player.
bool dialog_showing();

class AsyncDialog : public Entity {
public:
    enum class Type { Login, Message };
    // What has keyboard and gamepad focus.
    enum Focus { kUser = 0, kToken = 1, kOk = 2, kCancel = 3 };

    Type type = Type::Message;
    int dialog_id = 0;
    std::string text;  // the message box's text
    std::string username, password;
    int focus = kUser;
    bool keyboard_open = false;  // the on-screen keyboard (gamepad typing)
    int osk_row = 0, osk_col = 0;
    bool osk_shift = false;

    // Closes the dialog; its answer goes out next step.
    void answer(bool confirmed);
    bool answered() const { return answered_; }

    void on_create() override;
    void on_step() override;
    void on_cleanup() override;
    void on_draw() override {}
    void on_draw_gui() override;

private:
    struct Box {
        double x1, y1, x2, y2;
        bool contains(double x, double y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
    };
    Box panel() const;
    Box field_box(int which) const;
    Box button_box(int which) const;  // kOk or kCancel
    Box key_box(int row, int col) const;
    bool is_top() const;
    void handle_input();
    void handle_keyboard_osk(int dx, int dy, bool choose, bool back);
    void type_text(const std::string& s);
    void erase_char();
    void move_focus(int delta);
    void activate_focus(bool from_pad);
    std::string* focused_field();

    std::string wrapped_;  // the message as the box shows it
    bool wrapped_ready_ = false;
    bool answered_ = false;
    bool confirmed_ = false;
    int hover_ = -1;        // field/button under the mouse (Focus values), or -1
    int pressed_ = -1;      // button the mouse went down on
    int held_steps_ = 0;    // Backspace held, for repeat
    int stick_x_ = 0, stick_y_ = 0;  // the stick's last pushed direction
    int blink_ = 0;
};

// The message box's text as it shows it: wrapped to width, words wider than a
// line cut, at most max_lines lines; a text cut short ends in "...".
std::string fit_message(const std::string& text, double width, int max_lines, const Font& font);

// Dialogs now up, oldest first (tests and tools).
std::vector<AsyncDialog*> open_dialogs();

}  // namespace vt
