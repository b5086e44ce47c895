// Game flow: start-up controllers, the run reset, room families and lists.
#pragma once

#include <optional>
#include <string>

#include "engine/real.h"

namespace vt {

class World;

// Creates the persistent controllers once per run, the camera before the
// player: camera, player1, music, pause, tutorialtimer, trophies, touch_overlay.
void create_controllers();
// Registers every room's entry code (captions, trophy pushes, Init's move on).
void install_room_code(World& w);
// Starts the run afresh in place; the caller requests its own room change.
void reset();
// The room being played shows no speedrun clock and no minimap (its rules say no_gui).
bool noguiroom();
// from + w + sin(((t / 1000) + duration * offset) / duration * 2pi) * w.
Real Wave(Real from, Real to, Real duration, Real offset, std::optional<Real> time = std::nullopt);

}  // namespace vt
