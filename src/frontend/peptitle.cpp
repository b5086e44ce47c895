/*
 * Returns the title character to its idle picture when its transition sprite reaches the last
 * frame, and tints it each step by the title's highlighted choice.
 */
#include "frontend/peptitle.h"

#include "engine/assets.h"
#include "engine/draw.h"
#include "engine/world.h"
#include "frontend/pressstart.h"

namespace vt {

static KindDef<PepTitle> peptitle_kind{kPepTitle, {.sprite = "spr_pepmenu_idle"}};

namespace {
constexpr int kDimmedGrey = 5987163;
}

void PepTitle::on_create() { image_speed = 0.2; }

void PepTitle::on_step() {
    World& w = world();
    const Sprite* trans = w.assets().sprite("spr_pepmenu_trans");
    // The index moves in fifths, so it is floored: with 10 frames, 9.0 to 9.8 all count as the
    // last.
    if (trans && sprite_index == trans && image_index.floor_int() == image_number() - 1) {
        set_sprite("spr_pepmenu_idle");
        image_index = 0;
    }
    const PressStart* title = the_pressstart();
    // Without an active title screen the character keeps its full colour.
    const bool away_from_start = title && (title->optselected == 1 || title->optselected == 2);
    image_blend = away_from_start ? kDimmedGrey : c_white;
}

}  // namespace vt
