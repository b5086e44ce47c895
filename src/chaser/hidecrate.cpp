#include "chaser/hidecrate.h"

#include "audio/sound.h"
#include "chaser/frankwurst.h"
#include "engine/world.h"
#include "player/player.h"
#include "world/runstate.h"

namespace vt {
namespace {

// In front of the player (-6), so a player in it is hidden.
KindDef<HideCrate> hidecrate_kind{kHideCrate, {.sprite = "spr_hidecrate", .depth = -7}};

constexpr Real kAlertRange = 400;

}  // namespace

void HideCrate::on_step() {
    RunState& r = run();
    if (!r.hide_notif && distance_to_nearest(*this, kPlayer) < kAlertRange) {
        soundeffect("sfx_hidingalarm");
        hide = 1;
        r.hide_notif = 1;
    }
    if (hide == 1) {
        uparrow_ind += 0.25;
        if (Player* p = the_player(); p != nullptr && world().place_meeting(*this, x, y, *p)) {
            hide = 0;
        }
    }
}

void HideCrate::on_draw() {
    if (hide == 1) {
        // The up-arrow turned upside down points at the crate.
        world().draw().sprite_ext(sprite_named("spr_uparrow"), uparrow_ind, x + 80, y - 80, 1, -1,
                                  0, c_white, 1);
    }
    draw_self();
}

}  // namespace vt
