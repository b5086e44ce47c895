// Game flow: start-up controllers, the run reset, room families and lists.
#pragma once

#include <optional>
#include <string>

#include "engine/entity.h"
#include "engine/real.h"

namespace vt {

class World;

// What the modules above the world add to the flow. The game's wiring
// (app/wiring.cpp) registers them once, before anything runs, in the order
// they run.
//
// The persistent controllers, in creation order.
void add_controller(KindRef kind);
// The parts of reset() that the modules above own. `controllers` steps run
// once the persistence lists are emptied, before the run's values are
// restored (the controllers' own fields); `leftovers` steps after them, to
// clear away what the old run left (its followers, its sounds).
enum class ResetStage { controllers, leftovers };
void add_reset_step(ResetStage stage, void (*step)());

// Creates the persistent controllers once per run, the camera before the
// player: camera, player1, music, pause, tutorialtimer, trophies, touch_overlay
// (as registered).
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
