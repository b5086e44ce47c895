#include "frontend/endcard.h"

#include <cmath>
#include <string>

#include "engine/room.h"
#include "engine/world.h"
#include "frontend/menu.h"
#include "level/fadeout.h"
#include "platform/input.h"
#include "platform/platform.h"
#include "world/flow.h"
#include "world/rooms.h"

namespace vt {

static KindDef<EndCard> endcard_kind{kEndCard, {.depth = -10}};

namespace {

// The key, button or tap that ended the game may still be down: the card
// waits a moment before it listens.
constexpr std::int64_t kListenAfter = 30;
constexpr double kThanksY = 220;
constexpr double kAgainY = 300;
constexpr double kPulse = 3.14159265358979 / 60;  // a full breath in 120 steps
constexpr double kAgainDim = 0.3;
constexpr double kSlashW = 12;
constexpr double kSlashPixel = 2;
constexpr double kCapShare = 0.75;

bool anything_pressed() {
    const platform::InputState& in = world().input();
    if (in.any_key_pressed() || in.any_tap()) return true;
    for (int c = platform::pad::kFirst; c <= platform::pad::kLast; ++c)
        if (in.pad_pressed(c)) return true;
    return false;
}

}  // namespace

void EndCard::on_create() {
    // A fade-out that ended the game lives on across rooms; the card is shown
    // clear.
    world().remove_all(kFadeOut);
}

void EndCard::on_step() {
    ++steps_;
    if (steps_ < kListenAfter || !anything_pressed()) return;
    reset();
    world().goto_room(kRoomDisclaimer);
}

void EndCard::on_draw_gui() {
    menu_backdrop();
    menu_font(HAlign::Center);
    const Real cx = menu_center_x();
    menu_text(cx, kThanksY, "Thanks for playing!", true);
    const double glow = 0.5 + 0.5 * std::sin(steps_ * kPulse);
    const Real alpha = kAgainDim + (1 - kAgainDim) * glow;
    // "press any key / tap to play again": the font has no slash, so the
    // slash is laid in pixels between the two halves.
    Draw& d = world().draw();
    const std::string left = "press any key ", right = " tap to play again";
    const double lw = d.string_width(left), rw = d.string_width(right);
    // The letters' height, above the descenders the font's line keeps room for.
    const double h = d.string_height(left) * kCapShare;
    const double x0 = cx.v - (lw + kSlashW + rw) / 2;
    d.set_halign(HAlign::Left);
    d.text_color(x0, kAgainY, left, c_white, alpha);
    d.text_color(x0 + lw + kSlashW, kAgainY, right, c_white, alpha);
    for (double t = 0; t + kSlashPixel <= kSlashW; t += kSlashPixel / 2) {
        const double px = x0 + lw + t, py = kAgainY + h - kSlashPixel - t * (h - kSlashPixel) / kSlashW;
        d.rectangle_color(px, py, px + kSlashPixel - 1, py + kSlashPixel - 1, c_white, alpha);
    }
    menu_font_done();
}

void install_end_card(World& w) {
    RoomData r;
    r.name = kRoomEndCard;
    r.placements.push_back(placed_object("endcard", 1, 0, 0));
    for (const char* flag : {"parked", "fallout_exempt", "no_gui", "fixed_view", "still",
                             "pause_refused", "screen"})
        r.props.push_back({flag, PropValue::boolean(true)});
    r.props.push_back({"music", PropValue::string("mus_menudark")});
    r.props.push_back({"caption", PropValue::string("Vantorra | Thanks for playing!")});
    w.add_room(std::move(r));
    w.set_game_end([&w] { w.goto_room(kRoomEndCard); });
}

}  // namespace vt
