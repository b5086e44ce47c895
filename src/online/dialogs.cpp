/*
 * Runs modal message and login boxes as entities drawn over the game. show_message_box and
 * show_login_dialog spawn one and return its id. While one is unanswered the input devices are
 * captured, and only the last unanswered one in open_dialogs reads them. handle_input turns mouse,
 * keyboard and pad into focus moves, typed text and finally answer(), which hides the box; on its
 * next step the dialog sends a DialogAnswer to the other active entities and removes itself. The
 * capture and SDL's text input are shared between dialogs, so both are worked out again on answer
 * and on cleanup.
 */
#include "online/dialogs.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "display/string_wrap.h"
#include "engine/world.h"
#include "world/runstate.h"

namespace vt {

namespace {

KindDef<AsyncDialog> dialog_kind{kAsyncDialog, {.depth = -998, .persistent = true}};

// Keyboard codes (virtual-key numbering).
constexpr int kKeyBackspace = 8, kKeyTab = 9, kKeyEnter = 13, kKeyShift = 16, kKeyControl = 17,
              kKeyEscape = 27, kKeySpace = 32, kKeyLeft = 37, kKeyUp = 38, kKeyRight = 39,
              kKeyDown = 40, kKeyV = 86;

// Most characters type_text lets a field grow to; what is typed or pasted beyond that is dropped.
constexpr size_t kMaxField = 64;
// In steps: how long Backspace is held before it repeats, then the gap between repeats.
constexpr int kRepeatDelay = 25, kRepeatEvery = 3;

// Colours (blue in the high byte), after the login button's own picture.
constexpr int kPanelFill = 0x2A1A22;
constexpr int kGold = 0x40A8E8;
constexpr int kFieldFill = 0x160E12;
constexpr int kButtonFill = 0x4A3242;
constexpr int kButtonHover = 0x6A4A5E;
constexpr int kLabel = 0xC8C8C8;

// The on-screen keyboard: four rows of characters, then Shift, Del, Done.
constexpr const char* kKeyRows[4] = {"1234567890", "qwertyuiop", "asdfghjkl-", "zxcvbnm_."};
// One past the last index of kKeyRows, so code must test for this row before it indexes that
// table.
constexpr int kControlRow = 4;
// The fifth row ends at 352 + 4 * 37 + 34 = 534, still inside the 540-high canvas.
constexpr int kOskTop = 352, kKeyPitch = 37, kKeyHeight = 34;
constexpr double kOskShift = -90;  // the panel moves up to make room

// The font's art pixel is two canvas pixels: at scales other than halves
// and wholes, rows and columns of it drop out and letters fall apart; at
// half size its outline is as heavy as its strokes and small words blur.
// Everything is drawn at full size.
constexpr double kTitleScale = 1, kTextScale = 1, kLabelScale = 1, kHintScale = 1,
                 kMessageScale = 1, kKeyScale = 1;

// The longest text a message box takes in: far more than its lines can show,
// so what is cut here is never seen anyway.
constexpr std::size_t kMessageMaxChars = 4096;
constexpr int kMessageMaxLines = 4;

// Shared by all dialogs and counted up, so that an answer's id tells its dialog from the others.
int next_id = 1;
// Login dialogs that hold text input now: the first one starts SDL's, the last one to finish stops
// it.
int text_input_users = 0;
// Whether text input was already active before the first user came; if so, the last one leaves it
// on.
bool text_input_was_on = false;

// SDL's text input brings up the system's input method; it is only on while
// someone types into a dialog. Headless there is no video and nothing to do.
void text_input(bool on) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    if (on) {
        if (text_input_users++ == 0) {
            text_input_was_on = SDL_IsTextInputActive() == SDL_TRUE;
            SDL_StartTextInput();
        }
    } else if (text_input_users > 0 && --text_input_users == 0 && !text_input_was_on) {
        SDL_StopTextInput();
    }
}

std::string clipboard_text() {
    if (!SDL_WasInit(SDL_INIT_VIDEO) || !SDL_HasClipboardText()) return "";
    // SDL allocates this text, so it is copied and then given back with SDL_free.
    char* t = SDL_GetClipboardText();
    std::string s = t ? t : "";
    SDL_free(t);
    return s;
}

// Recomputes whether dialogs hold the devices.
void update_capture() {
    // Has to run after a dialog is added, answered or cleaned up, since the capture is derived
    // from the dialogs' answered state and not counted.
    bool any = false;
    for (AsyncDialog* d : open_dialogs())
        if (!d->answered()) any = true;
    world().input().set_captured(any);
}

// Lifts the capture for the dialog's own reads.
struct RawInput {
    platform::InputState& in;
    bool was;
    explicit RawInput(platform::InputState& i) : in(i), was(i.captured()) { in.set_captured(false); }
    // Runs on each early return of handle_input. It also undoes the release that answer() makes
    // inside handle_input, so the devices stay captured until a later update_capture, such as the
    // one in on_cleanup.
    ~RawInput() { in.set_captured(was); }
};

AsyncDialog* spawn_dialog(AsyncDialog::Type type) {
    auto* d = world().spawn_as<AsyncDialog>(kAsyncDialog, 0, 0, -998);
    d->type = type;
    d->dialog_id = next_id++;
    // Whatever was typed before the dialog opened is not meant for it.
    world().input().take_text();
    update_capture();
    return d;
}

// ---------------------------------------------------------------- drawing

const Font& font() { return run().font; }

double text_width(const std::string& s, double scale) {
    Draw& d = world().draw();
    // The Draw's own font is put back afterwards, so this can be called in the middle of drawing.
    const Font* was = d.font();
    d.set_font(&font());
    double w = d.string_width(s) * scale;
    d.set_font(was);
    return w;
}

void fill(double x1, double y1, double x2, double y2, int color, double alpha = 1) {
    world().draw().rectangle_color(x1, y1, x2, y2, color, alpha);
}

void frame(double x1, double y1, double x2, double y2, int fill_color, int border, double t = 2) {
    // The border is a full box with a smaller one painted over it, t pixels in from each side.
    fill(x1, y1, x2, y2, border);
    fill(x1 + t, y1 + t, x2 - t, y2 - t, fill_color);
}

// Text in the game font, left-aligned at x (or each line centred on it). The
// font has no '-' or '_'; those are drawn as bars in the gap it leaves.
void label(double x, double y, const std::string& s, double scale, int color, bool centre = false) {
    const double h = font().height * scale;
    // Each call draws one line and recurses for the rest, so that every line is centred by its own
    // width.
    if (size_t nl = s.find('\n'); nl != std::string::npos) {
        label(x, y, s.substr(0, nl), scale, color, centre);
        label(x, y + h, s.substr(nl + 1), scale, color, centre);
        return;
    }
    Draw& d = world().draw();
    d.set_font(&font());
    d.set_valign(VAlign::Top);
    d.set_halign(HAlign::Left);
    // Until here a centred x is the middle of the line; from here on it is the left edge, which
    // the bars below count from too.
    if (centre) x -= text_width(s, scale) / 2;
    // On whole canvas pixels, so that the art's pixels land on the canvas's.
    x = std::floor(x + 0.5);
    y = std::floor(y + 0.5);
    // Whole scales go out in one call. Every scale constant above is 1, so the labels in the
    // dialogs take this path.
    if (scale == std::floor(scale)) {
        d.text_ext(x, y, s, scale, scale, 0, color, 1);
    } else {
        // A space's advance is odd: at half size each word would start
        // between two canvas pixels, so each one is put on a pixel itself.
        for (size_t i = 0; i < s.size();) {
            // When no space is left, npos becomes the text's end, so the last word is drawn and
            // the loop stops.
            const size_t end = std::min(s.find(' ', i), s.size());
            if (end > i) {
                const double wx = std::floor(x + text_width(s.substr(0, i), scale) + 0.5);
                d.text_ext(wx, y, s.substr(i, end - i), scale, scale, 0, color, 1);
            }
            i = end + 1;
        }
    }
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '-' && s[i] != '_') continue;
        // A font that does have the glyph has already drawn it with the text, so it gets no bar.
        if (font().glyph(static_cast<unsigned char>(s[i])) >= 0) continue;
        // The bar's place comes from measuring the text before it, so it falls in the gap left for
        // that character.
        double gx = x + text_width(s.substr(0, i), scale);
        double gw = std::max(6.0, (font().space + font().sep) * scale);
        double gy = s[i] == '-' ? y + h * 0.5 - 1 : y + h * 0.8;
        fill(gx, gy, gx + gw - 1, gy + 2, color);
    }
}

// Widest prefix of line[from..] that fits in width (at least one character).
std::size_t fitting_chars(const std::string& line, std::size_t from, double width, const Font& f) {
    double w = 0;
    std::size_t i = from;
    for (; i < line.size(); ++i) {
        const int g = f.glyph(static_cast<unsigned char>(line[i]));
        w += (g < 0 ? f.space : f.width[static_cast<std::size_t>(g)]) + f.sep;
        // The test on i lets the first character through however narrow the box is, so a caller
        // that cuts a line piece by piece always moves on. With characters 10 wide and a width of
        // 25, the third takes w to 30 and the result is 2.
        if (w > width && i > from) break;
    }
    return i - from;
}

}  // namespace

// Lays text out in at most max_lines lines. string_wrap breaks it to the width, fitting_chars cuts
// a line that is still too wide, and when something is left out the last line kept is shortened
// until "..." fits behind it. Widths are in unscaled font units.
std::string fit_message(const std::string& text, double width, int max_lines, const Font& f) {
    const bool clipped = text.size() > kMessageMaxChars;
    const std::string wrapped = string_wrap(clipped ? text.substr(0, kMessageMaxChars) : text, width, f);
    Draw measure;
    measure.set_font(&f);
    std::vector<std::string> lines;
    bool more = clipped;
    std::size_t at = 0;
    // The test is <= so that an empty text, or the empty end after a final newline, still gives
    // one blank line.
    while (at <= wrapped.size()) {
        std::size_t nl = wrapped.find('\n', at);
        if (nl == std::string::npos) nl = wrapped.size();
        const std::string line = wrapped.substr(at, nl - at);
        // A word wider than the box is cut where the box ends.
        for (std::size_t from = 0; from < line.size() || (from == 0 && line.empty());) {
            // An empty line goes through once with n = 0: it is pushed as a blank line, and the
            // break on n == 0 ends the loop, which would otherwise never advance.
            const std::size_t n = line.empty() ? 0 : fitting_chars(line, from, width, f);
            // Tested before the push, so a text that fills exactly max_lines with nothing left
            // over does not count as having more.
            if (static_cast<int>(lines.size()) == max_lines) {
                more = true;
                break;
            }
            lines.push_back(line.substr(from, n));
            from += n;
            if (n == 0) break;
        }
        if (more) break;
        at = nl + 1;
    }
    if (more && !lines.empty()) {
        std::string& last = lines.back();
        // Trailing spaces go as well, so the dots follow a visible character. If the dots alone
        // are wider than the box, the loop stops at an empty line and they are still added.
        while (!last.empty() && (last.back() == ' ' || measure.string_width(last + "...") > width))
            last.pop_back();
        last += "...";
    }
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i) out += '\n';
        out += lines[i];
    }
    return out;
}

// ------------------------------------------------------------------ opening

int show_login_dialog(const std::string& username, const std::string& password) {
    AsyncDialog* d = spawn_dialog(AsyncDialog::Type::Login);
    d->username = username;
    d->password = password;
    // Paired with the text_input(false) in answer() or, for a dialog removed unanswered, in
    // on_cleanup().
    text_input(true);
    return d->dialog_id;
}

int show_message_box(const std::string& text) {
    AsyncDialog* d = spawn_dialog(AsyncDialog::Type::Message);
    d->text = text;
    // This makes the button show as focused; the keys that close a message do not look at the
    // focus.
    d->focus = AsyncDialog::kOk;
    return d->dialog_id;
}

bool dialog_showing() {
    // A dialog that is answered but has not yet sent its answer no longer counts as showing.
    for (AsyncDialog* d : open_dialogs())
        if (!d->answered()) return true;
    return false;
}

std::vector<AsyncDialog*> open_dialogs() {
    std::vector<AsyncDialog*> out;
    // An empty list without a world lets dialog_showing be called at that time too.
    if (!has_world()) return out;
    for (Entity* e : world().all_of(kAsyncDialog))
        if (auto* d = dynamic_cast<AsyncDialog*>(e)) out.push_back(d);
    return out;
}

// ------------------------------------------------------------------ dialog

void AsyncDialog::on_create() { image_speed = 0; }

void AsyncDialog::answer(bool confirmed) {
    // The first answer stands. A second one would change the result and give up text input twice,
    // which could stop it under another login dialog.
    if (answered_) return;
    // Must be set before update_capture below, which looks for unanswered dialogs and would
    // otherwise still find this one.
    answered_ = true;
    confirmed_ = confirmed;
    keyboard_open = false;
    visible = false;
    if (type == Type::Login) text_input(false);
    update_capture();
}

void AsyncDialog::on_cleanup() {
    // For a dialog removed before anyone chose: answer() has already given text input back in the
    // other case. No DialogAnswer is sent from here.
    if (!answered_ && type == Type::Login) text_input(false);
    // Keeps update_capture from counting this dialog should it still be listed in the world.
    answered_ = true;
    if (has_world()) update_capture();
}

bool AsyncDialog::is_top() const {
    // Keeps the last unanswered dialog in the list. Once that one is answered, the one before it
    // becomes the top and starts to read input.
    AsyncDialog* top = nullptr;
    for (AsyncDialog* d : open_dialogs())
        if (!d->answered()) top = d;
    return top == this;
}

void AsyncDialog::on_step() {
    if (answered_) {
        // The answer goes to everyone there is, the step after the choice.
        DialogAnswer a;
        a.id = dialog_id;
        a.status = confirmed_ ? 1 : 0;
        a.username = username;
        a.password = password;
        // Ids are gathered first and looked up one at a time, because an on_dialog handler may
        // remove other entities and a kept pointer could then dangle. Entities spawned by a
        // handler do not get this answer.
        std::vector<Id> ids;
        world().for_each_entity([&](Entity& e) {
            if (e.active() && &e != this) ids.push_back(e.id);
        });
        // The answer was copied into a beforehand, so nothing below reads this dialog's fields.
        world().remove(this);
        for (Id id : ids)
            if (Entity* e = world().find_by_id(id)) e->on_dialog(a);
        return;
    }
    ++blink_;
    if (is_top()) handle_input();
}

AsyncDialog::Box AsyncDialog::panel() const {
    if (type == Type::Message) return {200, 130, 760, 410};
    double dy = keyboard_open ? kOskShift : 0;
    // With the keyboard open the panel spans y 5 to 345 and so ends just above the keyboard's
    // backing, which starts at 352 - 6 = 346.
    return {200, 95 + dy, 760, 435 + dy};
}

AsyncDialog::Box AsyncDialog::field_box(int which) const {
    // Built on panel(), so that drawing and mouse tests both follow when the panel moves. With the
    // keyboard closed the name field spans y 183 to 229 and the token field 263 to 309.
    Box p = panel();
    double top = p.y1 + (which == kUser ? 88 : 168);
    return {p.x1 + 30, top, p.x2 - 30, top + 46};
}

AsyncDialog::Box AsyncDialog::button_box(int which) const {
    Box p = panel();
    // A message has one button, centred on x = 480, and gets this same box whatever which says.
    if (type == Type::Message) return {390, p.y2 - 66, 570, p.y2 - 16};
    // OK spans x 250 to 470 and Cancel 490 to 710, which leaves 50 pixels to the panel's edge on
    // either side.
    double x = which == kOk ? p.x1 + 50 : p.x1 + 290;
    return {x, p.y2 - 66, x + 220, p.y2 - 16};
}

AsyncDialog::Box AsyncDialog::key_box(int row, int col) const {
    // Three wide keys end at 200 + 2 * 188 + 184 = 760, the panel's right edge; ten narrow ones
    // end at 200 + 9 * 56 + 52 = 756.
    if (row == kControlRow) {
        double x = 200 + col * 188.0, y = kOskTop + kControlRow * kKeyPitch;
        return {x, y, x + 184, y + kKeyHeight};
    }
    double x = 200 + col * 56.0, y = kOskTop + row * kKeyPitch;
    return {x, y, x + 52, y + kKeyHeight};
}

std::string* AsyncDialog::focused_field() {
    // Null for a message and while a button has the focus; type_text and erase_char then change no
    // text.
    if (type != Type::Login) return nullptr;
    if (focus == kUser) return &username;
    if (focus == kToken) return &password;
    return nullptr;
}

void AsyncDialog::type_text(const std::string& s) {
    std::string* f = focused_field();
    if (!f) return;
    // Names and tokens are plain ASCII without spaces; a pasted token often
    // comes with a line break or spaces around it.
    for (unsigned char c : s)
        if (c > 32 && c < 127 && f->size() < kMaxField) *f += static_cast<char>(c);
    blink_ = 0;
}

void AsyncDialog::erase_char() {
    if (std::string* f = focused_field(); f && !f->empty()) f->pop_back();
    blink_ = 0;
}

void AsyncDialog::move_focus(int delta) {
    if (type != Type::Login) return;
    // The four focus values form a ring. In C++ the remainder of a negative number is negative,
    // hence the + 4: from 0 with delta -1 it is -1, then 3.
    focus = ((focus + delta) % 4 + 4) % 4;
    blink_ = 0;
}

void AsyncDialog::activate_focus(bool from_pad) {
    // The pad cannot type, so choosing a field with it opens the on-screen keyboard. Otherwise a
    // name leads on to the token, and the token confirms the login.
    switch (focus) {
        case kUser:
            if (from_pad) keyboard_open = true;
            else focus = kToken;
            break;
        case kToken:
            if (from_pad) keyboard_open = true;
            else answer(true);
            break;
        case kOk: answer(true); break;
        // A message has nothing to refuse, so there even this choice confirms.
        case kCancel: answer(type == Type::Message); break;
        default: break;
    }
}

void AsyncDialog::handle_keyboard_osk(int dx, int dy, bool choose, bool back) {
    auto row_len = [](int row) {
        return row == kControlRow ? 3 : static_cast<int>(std::string(kKeyRows[row]).size());
    };
    if (dy != 0) {
        int from = osk_row;
        // Going down to the wide keys, columns 0 to 3 land on key 0, 4 to 6 on key 1 and 7 to 9 on
        // key 2. Going up, keys 0, 1 and 2 land on columns 1, 4 and 7. Rows stop at the top and
        // bottom and do not wrap.
        osk_row = std::clamp(osk_row + dy, 0, kControlRow);
        // Columns of the wide bottom keys line up with thirds of the rows above.
        if (from != kControlRow && osk_row == kControlRow) osk_col = std::min(2, osk_col * 3 / 10);
        else if (from == kControlRow && osk_row != kControlRow) osk_col = osk_col * 10 / 3 + 1;
        // The fourth row has nine keys and those above it ten, so coming down from column 9 lands
        // on its last key, 8.
        osk_col = std::min(osk_col, row_len(osk_row) - 1);
    }
    // Sideways the row wraps: left from column 0 of a ten-key row gives (-1 + 10) % 10 = 9.
    if (dx != 0) osk_col = ((osk_col + dx) % row_len(osk_row) + row_len(osk_row)) % row_len(osk_row);
    if (back) keyboard_open = false;
    if (!choose) return;
    if (osk_row == kControlRow) {
        if (osk_col == 0) osk_shift = !osk_shift;
        else if (osk_col == 1) erase_char();
        else keyboard_open = false;
        return;
    }
    char c = kKeyRows[osk_row][osk_col];
    // Shift is a toggle that stays on until it is chosen again, and it changes letters only;
    // digits and signs stay as they are.
    if (osk_shift && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    type_text(std::string(1, c));
}

void AsyncDialog::handle_input() {
    platform::InputState& in = world().input();
    RawInput raw(in);
    // Taken for a message as well, which drops it, so the text does not wait for the next reader.
    const std::string typed = in.take_text();
    const double mx = in.mouse_x(), my = in.mouse_y();

    // One direction a step from the arrows, the pad and the stick (pushed
    // past half way, then let back before it counts again).
    auto stick = [&](int code, int& last) {
        // last holds the direction already counted, and values from 0.3 to 0.5 leave it alone, so
        // a stick trembling about the half does not repeat. 0.6 gives 1; 0.4 and then 0.6 gives
        // nothing more; 0.2 and then 0.6 gives 1 again.
        double v = in.pad_axis(code);
        int dir = v > 0.5 ? 1 : v < -0.5 ? -1 : 0;
        if (std::abs(v) < 0.3) last = 0;
        if (dir != 0 && dir != last) {
            last = dir;
            return dir;
        }
        return 0;
    };
    int sx = stick(platform::pad::kAxisLH, stick_x_), sy = stick(platform::pad::kAxisLV, stick_y_);
    int pad_dx = (in.pad_pressed(platform::pad::kPadRight) ? 1 : 0) -
                 (in.pad_pressed(platform::pad::kPadLeft) ? 1 : 0) + sx;
    int pad_dy = (in.pad_pressed(platform::pad::kPadDown) ? 1 : 0) -
                 (in.pad_pressed(platform::pad::kPadUp) ? 1 : 0) + sy;
    const bool pad_a = in.pad_pressed(platform::pad::kFace1);
    const bool pad_b = in.pad_pressed(platform::pad::kFace2);
    const bool pad_x = in.pad_pressed(platform::pad::kFace3);
    const bool pad_y = in.pad_pressed(platform::pad::kFace4);
    const bool pad_start = in.pad_pressed(platform::pad::kStart);

    // ---- mouse: hover, press, release over the same thing ----
    hover_ = -1;
    if (button_box(kOk).contains(mx, my)) hover_ = kOk;
    // In a message button_box returns the same box for kCancel, so testing it there would take the
    // hover away from OK.
    if (type == Type::Login) {
        if (button_box(kCancel).contains(mx, my)) hover_ = kCancel;
        if (field_box(kUser).contains(mx, my)) hover_ = kUser;
        if (field_box(kToken).contains(mx, my)) hover_ = kToken;
    }
    if (in.mouse_pressed()) {
        // Remembers what the press hit, or -1 for nothing, until the button is let go.
        pressed_ = hover_;
        if (hover_ == kUser || hover_ == kToken) {
            focus = hover_;
            blink_ = 0;
        }
        if (keyboard_open) {
            for (int r = 0; r <= kControlRow; ++r) {
                int n = r == kControlRow ? 3 : static_cast<int>(std::string(kKeyRows[r]).size());
                for (int c = 0; c < n; ++c)
                    if (key_box(r, c).contains(mx, my)) {
                        // Moves the pad's cursor to the clicked key and chooses it there, so mouse
                        // and pad share one path. Keys act on the press, while the dialog's
                        // buttons wait for the release.
                        osk_row = r;
                        osk_col = c;
                        handle_keyboard_osk(0, 0, true, false);
                        return;
                    }
            }
        }
    }
    if (!in.mouse_down() && pressed_ >= 0) {
        int was = pressed_;
        pressed_ = -1;
        // Dragging off a button before letting go takes the press back. Fields need nothing here,
        // as they got the focus at the press.
        if ((was == kOk || was == kCancel) && hover_ == was) {
            focus = was;
            activate_focus(false);
            return;
        }
    }

    if (type == Type::Message) {
        // Each of these confirms, Escape and the second face button too, since a message has no
        // other outcome.
        if (in.key_pressed(kKeyEnter) || in.key_pressed(kKeySpace) || in.key_pressed(kKeyEscape) ||
            pad_a || pad_b || pad_start)
            answer(true);
        return;
    }

    // ---- the login dialog's keyboard ----
    type_text(typed);
    // A paste does not arrive as typed text, so it is fetched here; type_text drops the characters
    // a field does not take.
    if (in.key_down(kKeyControl) && in.key_pressed(kKeyV)) type_text(clipboard_text());
    if (in.key_down(kKeyBackspace)) {
        // Erases on the first step of a hold, then when held_steps_ is 25, 28, 31 and so on.
        // Letting go sets the count back to 0, so quick taps erase one character each.
        if (held_steps_ == 0 || (held_steps_ >= kRepeatDelay && (held_steps_ - kRepeatDelay) % kRepeatEvery == 0))
            erase_char();
        ++held_steps_;
    } else {
        held_steps_ = 0;
    }
    if (in.key_pressed(kKeyEscape)) {
        // The first Escape only closes the on-screen keyboard; it takes another to cancel the
        // login.
        if (keyboard_open) keyboard_open = false;
        else answer(false);
        return;
    }
    if (in.key_pressed(kKeyEnter)) {
        // Enter acts on the focused field or button, not on the key under the on-screen cursor.
        keyboard_open = false;
        activate_focus(false);
        return;
    }
    if (in.key_pressed(kKeyTab)) move_focus(in.key_down(kKeyShift) ? -1 : 1);
    // With the on-screen keyboard open the arrow keys leave the focus where it is, on the field
    // being typed into.
    if (!keyboard_open) {
        if (in.key_pressed(kKeyDown)) move_focus(1);
        if (in.key_pressed(kKeyUp)) move_focus(-1);
        if ((focus == kOk || focus == kCancel) &&
            (in.key_pressed(kKeyLeft) || in.key_pressed(kKeyRight)))
            focus = focus == kOk ? kCancel : kOk;
    }

    // ---- the gamepad ----
    if (keyboard_open) {
        if (pad_x) erase_char();
        if (pad_y) osk_shift = !osk_shift;
        if (pad_start) {
            answer(true);
            return;
        }
        // While the keyboard is open the pad's directions, A and B belong to it: B closes it here
        // instead of cancelling the dialog.
        handle_keyboard_osk(pad_dx, pad_dy, pad_a, pad_b);
        return;
    }
    if (pad_dy != 0) move_focus(pad_dy > 0 ? 1 : -1);
    if (pad_dx != 0 && (focus == kOk || focus == kCancel)) focus = focus == kOk ? kCancel : kOk;
    if (pad_x) erase_char();
    // Tried in this order, so at most one of them acts in a step. A works on the focus as this
    // same step has moved it.
    if (pad_start) answer(true);
    else if (pad_b) answer(false);
    else if (pad_a) activate_focus(true);
}

void AsyncDialog::on_draw_gui() {
    if (answered_) return;
    Draw& d = world().draw();
    const bool top = is_top();
    // Dimmed by the top dialog alone, so that several open at once do not darken the game more
    // than one does.
    if (top) fill(0, 0, platform::kCanvasW, platform::kCanvasH, c_black, 0.55);
    Box p = panel();
    frame(p.x1, p.y1, p.x2, p.y2, kPanelFill, kGold, 3);

    auto button = [&](int which, const char* name) {
        Box b = button_box(which);
        bool lit = hover_ == which || (focus == which && top);
        int border = focus == which && top ? c_white : kGold;
        frame(b.x1, b.y1, b.x2, b.y2, lit ? kButtonHover : kButtonFill, border);
        label((b.x1 + b.x2) / 2, b.y1 + (b.y2 - b.y1 - font().height * kTextScale) / 2, name,
              kTextScale, c_white, true);
    };

    if (type == Type::Message) {
        // The text sits in the middle of the room above the button. It is
        // laid out once: the box never changes its size or its text.
        if (!wrapped_ready_) {
            // The 60 leaves 30 pixels on either side. fit_message measures unscaled text, so the
            // width is divided by the scale first.
            wrapped_ = fit_message(text, (p.x2 - p.x1 - 60) / kMessageScale, kMessageMaxLines, font());
            wrapped_ready_ = true;
        }
        const std::string& wrapped = wrapped_;
        const double lines = 1 + double(std::count(wrapped.begin(), wrapped.end(), '\n'));
        const double room = button_box(kOk).y1 - p.y1;
        // At least 12 pixels below the panel's top, however tall the text. The room here is 344 -
        // 130 = 214, so four lines of a font 40 high would start (214 - 160) / 2 = 27 below it.
        const double top = p.y1 + std::max(12.0, (room - lines * font().height * kMessageScale) / 2);
        label(480, top, wrapped, kMessageScale, c_white, true);
        button(kOk, "OK");
    } else {
        label(480, p.y1 + 16, "Game Jolt Login", kTitleScale, c_white, true);
        auto field = [&](int which, const char* name) {
            Box b = field_box(which);
            label(b.x1, b.y1 - 26, name, kLabelScale, kLabel);
            bool focused = focus == which && top;
            frame(b.x1, b.y1, b.x2, b.y2, kFieldFill, focused ? c_white : hover_ == which ? kGold : kButtonHover);
            const std::string& value = which == kUser ? username : password;
            const double inner = b.x2 - b.x1 - 24;
            double end_x = b.x1 + 10;
            if (which == kToken) {
                // The token never shows: one square a character.
                const double step = 18;
                // A field is 500 wide, so inner is 476 and 26 squares fit; a longer token shows 26
                // as well.
                size_t fits = static_cast<size_t>(inner / step);
                size_t n = std::min(value.size(), fits);
                for (size_t i = 0; i < n; ++i)
                    fill(b.x1 + 12 + i * step, b.y1 + 17, b.x1 + 24 + i * step, b.y1 + 29, c_white);
                end_x = b.x1 + 10 + n * step;
            } else {
                // A long name scrolls so that its end stays in view.
                std::string shown = value;
                while (!shown.empty() && text_width(shown, kTextScale) > inner) shown.erase(0, 1);
                label(b.x1 + 10, b.y1 + 8, shown, kTextScale, c_white);
                end_x = b.x1 + 10 + text_width(shown, kTextScale);
            }
            if (focused && (blink_ / 30) % 2 == 0) fill(end_x + 2, b.y1 + 8, end_x + 4, b.y2 - 8, c_white);
        };
        field(kUser, "Username");
        field(kToken, "Game Token");
        label(480, field_box(kToken).y2 + 10, "Use your game token, not your password.", kHintScale,
              kLabel, true);
        button(kOk, "Log in");
        button(kCancel, "Cancel");

        if (keyboard_open && top) {
            fill(190, kOskTop - 6, 770, kOskTop + kControlRow * kKeyPitch + kKeyHeight + 4, kPanelFill, 0.95);
            for (int r = 0; r <= kControlRow; ++r) {
                // Walks the same rows and key_box as the mouse test in handle_input. The two must
                // agree, or a click would choose another key than the one drawn there.
                int n = r == kControlRow ? 3 : static_cast<int>(std::string(kKeyRows[r]).size());
                for (int c = 0; c < n; ++c) {
                    Box k = key_box(r, c);
                    bool at = r == osk_row && c == osk_col;
                    bool lit = k.contains(world().input().mouse_x(), world().input().mouse_y());
                    frame(k.x1, k.y1, k.x2, k.y2, at || lit ? kButtonHover : kButtonFill,
                          at ? c_white : kGold);
                    std::string name;
                    if (r == kControlRow) {
                        // Capitals on the key itself show that Shift is on.
                        name = c == 0 ? (osk_shift ? "SHIFT" : "Shift") : c == 1 ? "Del" : "Done";
                    } else {
                        char ch = kKeyRows[r][c];
                        // The same change handle_keyboard_osk makes, so a key shows the character
                        // it will type.
                        if (osk_shift && ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
                        name = std::string(1, ch);
                    }
                    label((k.x1 + k.x2) / 2, k.y1 + (kKeyHeight - font().height * kKeyScale) / 2, name,
                          kKeyScale, c_white, true);
                }
            }
        }
    }
    // The Draw is shared, so it is left with the plain alignment for whatever draws next.
    d.set_halign(HAlign::Left);
    d.set_valign(VAlign::Top);
}

}  // namespace vt
