#include "player/player.h"

namespace vt {

// Nothing to break until the blocks exist; their code replaces this.
void collide_destructibles(Player&) {}

}  // namespace vt
