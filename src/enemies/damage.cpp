/*
 * Applies hits to the player and carries out kills on enemies. Both hurt routines filter by player
 * state, then end in take_hit, which sets the inv_frames that turns later hits away. Instakill
 * instead starts from the hitbox's stored owner id and leaves health alone.
 */
#include "enemies/damage.h"

#include "audio/sound.h"
#include "display/camera.h"
#include "enemies/hitboxes.h"
#include "enemies/killeffects.h"
#include "engine/world.h"
#include "player/player.h"
#include "world/flow.h"
#include "world/rooms.h"
#include "world/runstate.h"

namespace vt {
namespace {

constexpr Real kKnockUp = -6;
constexpr Real kKnockBack = 5;

bool spared_always(const Player& p) {
    return p.inv_frames || p.in_state(PlayerState::climbbackup) || p.in_state(PlayerState::frozen);
}

// The part both routines share: health (never in the tutorial), the
// knock-back and the hurt state.
void take_hit(Player& p, const Entity& source) {
    if (room_rules().family != kFamilyTutorial) run().p1_hp -= 1;
    p.vsp = kKnockUp;
    // A player at x 100 hit from x 120 gives sign(-20), so hsp becomes -5 and the push goes left.
    p.hsp = kKnockBack * sign(p.x - source.x);
    p.enter(PlayerState::hurt, p.spr_hurt);
    p.inv_frames = 1;
    soundeffect("sfx_hurt");
}

}  // namespace

void hurtPlayer(const Entity& source) {
    Player* p = the_player();
    if (p == nullptr || spared_always(*p)) return;
    if (p->in_state(PlayerState::bodyslamstart) || p->in_state(PlayerState::bodyslamfall) ||
        p->in_state(PlayerState::bodyslamland)) {
        return;
    }
    take_hit(*p, source);
    World& w = world();
    for (int i = 0; i < 3; ++i) w.spawn(kStar, p->x, p->y);
}

void hurtSpike(const Entity& source) {
    Player* p = the_player();
    if (p == nullptr || spared_always(*p)) return;
    take_hit(*p, source);
}

void Instakill(const BaddieHitbox& source) {
    if (Player* p = the_player()) p->flash = 1;
    if (Camera* c = the_camera()) c->shake = 15;
    World& w = world();
    // The id may no longer find an enemy; then nothing is removed, though the flash and shake are
    // already set.
    if (Entity* enemy = w.find_by_id(source.baddieID)) w.remove(enemy);
}

}  // namespace vt
