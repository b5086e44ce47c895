// How the player is hurt and how its attacks kill. Each routine acts on the
// player on behalf of the entity that touched it: the knock-back pushes away
// from that entity's x.
#pragma once

#include "engine/entity.h"

namespace vt {

class BaddieHitbox;

// Enemy contact: spares the invulnerable player and the body slam.
void hurtPlayer(const Entity& source);
// Spikes' touch and the butcher's swing: the body slam gives no protection.
void hurtSpike(const Entity& source);
// Kills the kill hitbox's enemy, with the player's flash and a screen shake.
void Instakill(const BaddieHitbox& source);

}  // namespace vt
