/*
 * Draws the best run's current frame as a tinted, see-through sprite; positions are stored in
 * quarter pixels, so 10 lands at 2.5.
 */
#include "display/ghost.h"

#include "app/speedrun.h"
#include "engine/world.h"
#include "world/runstate.h"

namespace vt {

void draw_ghost(const Speedrun& s) {
    if (run().speedruntimer != 1) return;
    const GhostFrame* f = s.ghost_frame();
    if (!f) return;
    const Sprite* spr = s.ghost_sprite(*f);
    if (!spr) return;
    world().draw().sprite_ext(spr, f->frame, f->x4 / 4.0, f->y4 / 4.0, f->xscale, 1, 0, kGhostTint,
                              kGhostAlpha);
}

}  // namespace vt
