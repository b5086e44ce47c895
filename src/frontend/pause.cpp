// For now the menu only exists and holds its fields, so that other code can
// ask whether the game is paused; opening, the entries and the drawing arrive
// with the menu screen itself.
#include "frontend/pause.h"

#include "engine/world.h"

namespace vt {

static KindDef<Pause> pause_kind{"pause", {.persistent = true}};

Pause* the_pause() { return world().find_as<Pause>("pause"); }

}  // namespace vt
