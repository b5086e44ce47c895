#include "frontend/disclaimer.h"

#include <string>

#include "engine/world.h"
#include "frontend/keyname.h"
#include "frontend/menu.h"
#include "frontend/prompt.h"
#include "frontend/settings.h"
#include "platform/ini.h"
#include "world/rooms.h"
#include "world/runstate.h"

namespace vt {

static KindDef<Disclaimer> disclaimer_kind{kDisclaimer};

namespace {

struct Line {
    int y;
    const char* text;
};

// Rows stand 50 apart from 100 to 400; the prompt at 500 leaves one row empty.
constexpr Line kLines[] = {
    {100, "HEADS UP!"},
    {150, "This is a demo that was supposed to release"},
    {200, "on halloween, but we had to delay it."},
    {250, "NOTE: Controller input is not fully supported!!"},
    {300, "Some assets might get changed in the future."},
    {350, "If you are having trouble with logging into"},
    {400, "your GJ account, use your game token."},
};

constexpr int kPromptY = 500;
// Between the notes and the prompt, shown only when the settings file was
// found damaged this run (its readable part was kept, the rest copied aside).
constexpr int kMendedY = 450;
constexpr const char* kMendedText = "Your settings file was damaged: what could be read is kept.";

}  // namespace

void Disclaimer::on_create() {
    JumpCodes codes = settings_read_jump_codes();
    jumpkey = codes.key;
    jumpkeyC = codes.pad;
}

void Disclaimer::on_step() {
    auto& in = world().input();
    // On a touch screen the notice is read and tapped away anywhere.
    if (in.key_pressed(jumpkey) || in.pad_pressed(jumpkeyC) || screen_tapped())
        world().goto_room(kRoomTitle);
}

void Disclaimer::on_draw_gui() {
    menu_font(HAlign::Center);
    const Real cx = menu_center_x();
    for (const Line& l : kLines) menu_text(cx, l.y, l.text, true);
    if (platform::ini_was_mended(settings_path())) menu_text(cx, kMendedY, kMendedText, false);
    menu_text(cx, kPromptY, press_prompt(Action::Jump, "to continue"), true);
    menu_font_done();
}

}  // namespace vt
