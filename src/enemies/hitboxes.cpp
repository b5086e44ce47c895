#include "enemies/hitboxes.h"

#include <array>
#include <utility>

#include "enemies/baddie.h"
#include "enemies/damage.h"
#include "engine/world.h"
#include "player/player.h"
#include "world/runstate.h"

namespace vt {
namespace {

// Shapes only: neither hitbox is ever drawn.
KindDef<BaddieHitbox> baddiehitbox_kind{kBaddieHitbox,
                                        {.sprite = "spr_tutorialslime", .depth = -3, .visible = false}};
KindDef<ForkHitbox> forkhitbox_kind{
    kForkHitbox, {.sprite = "spr_forkhitbox", .depth = -3, .visible = false, .collides = {kPlayer}}};

// Body-slam states and the dash attack kill from further off than a slap.
constexpr Real kLongReach = 14;
constexpr Real kSlapReach = 6;

// The player overlaps the hitbox moved by `reach` in one of the four main
// directions.
bool player_within(const Entity& box, const Player& p, Real reach) {
    World& w = world();
    const std::array<std::pair<Real, Real>, 4> offsets = {
        {{reach, 0}, {-reach, 0}, {0, reach}, {0, -reach}}};
    for (const auto& [dx, dy] : offsets) {
        if (w.place_meeting(box, box.x + dx, box.y + dy, p)) return true;
    }
    return false;
}

bool slamming_or_dash_attacking(const Player& p) {
    return p.in_state(PlayerState::dashattack) || p.in_state(PlayerState::bodyslamstart) ||
           p.in_state(PlayerState::bodyslamfall) || p.in_state(PlayerState::bodyslamland);
}

// Only the third and fourth pictures of a slap hit.
bool slap_lands(const Player& p) {
    const int frame = p.image_index.floor_int();
    return p.in_state(PlayerState::slap) && (frame == 2 || frame == 3);
}

// A hitbox outlives its owner by at most one step: the owner, or nullptr
// once the hitbox has removed itself.
Entity* owner_or_leave(Entity& box, Id owner) {
    World& w = world();
    Entity* o = w.find_by_id(owner);
    if (o == nullptr) w.remove(&box);
    return o;
}

}  // namespace

void BaddieHitbox::follow(const Entity& owner) {
    x = owner.x;
    y = owner.y;
    if (const auto* b = dynamic_cast<const Baddie*>(&owner)) image_xscale = b->xscale;
}

void BaddieHitbox::on_step() {
    Entity* owner = owner_or_leave(*this, baddieID);
    if (owner == nullptr) return;
    follow(*owner);
    Player* p = the_player();
    if (p == nullptr) return;
    if (slamming_or_dash_attacking(*p) && player_within(*this, *p, kLongReach)) {
        Instakill(*this);
        return;
    }
    if (slap_lands(*p) && player_within(*this, *p, kSlapReach)) Instakill(*this);
}

void ForkHitbox::follow(const Entity& owner) {
    x = owner.x;
    y = owner.y;
    if (vuder) {
        image_xscale = owner.image_xscale;
        image_yscale = owner.image_yscale;
    } else if (const auto* b = dynamic_cast<const Baddie*>(&owner)) {
        image_xscale = b->xscale;
        image_yscale = b->yscale;
    }
}

void ForkHitbox::on_step() {
    if (Entity* owner = owner_or_leave(*this, baddieID)) follow(*owner);
}

void ForkHitbox::on_collision(Entity& other) {
    // An enemy killed earlier in this step no longer hurts with its fork.
    if (world().find_by_id(baddieID) == nullptr) return;
    if (!other.is(kPlayer)) return;
    if (vuder) {
        // Counted on every touch, even one that costs nothing.
        run().vuder_attacked = 1;
        hurtSpike(*this);
    } else {
        hurtPlayer(*this);
    }
}

}  // namespace vt
