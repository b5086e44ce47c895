// The hit flash of enemies and their corpses: a second draw of the picture
// through the hit-flash shader, for the 2.4 steps that alarm 4 counts.
#pragma once

#include "engine/draw.h"
#include "engine/entity.h"
#include "engine/world.h"

namespace vt {

inline constexpr Real kFlashSteps = 0.04 * 60;
inline constexpr int kFlashAlarm = 4;

// Arms the alarm that ends the flash, once per flash.
inline void arm_flash(Entity& e, Real flash) {
    if (flash && e.alarm[kFlashAlarm] <= 0) e.alarm[kFlashAlarm] = kFlashSteps;
}

// Draws the entity's picture with the given placement, and once more flashing
// while `flash` is set.
inline void draw_flashing(const Entity& e, Real flash, Real x, Real y, Real xscale, Real yscale,
                          Real angle, int color, Real alpha) {
    if (e.sprite_index == nullptr) return;
    Draw& d = world().draw();
    d.sprite_ext(e.sprite_index, e.image_index, x, y, xscale, yscale, angle, color, alpha);
    if (!flash) return;
    d.set_flash(true);
    d.sprite_ext(e.sprite_index, e.image_index, x, y, xscale, yscale, angle, color, alpha);
    d.set_flash(false);
}

}  // namespace vt
