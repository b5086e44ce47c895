#include "player/effects.h"

#include "engine/world.h"
#include "player/player.h"
#include "player/tuning.h"

namespace vt {
namespace {

KindDef<WalkCloud> walkcloud_kind{kWalkCloud, {.sprite = "spr_walkcloud", .depth = kCloudDepth}};
// A sprint cloud lives as long as a footstep cloud, which sets how often the
// sprint raises a new one (only one shows at a time).
KindDef<DashCloud> dashcloud_kind{kDashCloud, {.sprite = "spr_dashcloud", .depth = kCloudDepth}};
KindDef<Trail> trail_kind{kTrail, {.depth = 2}};
KindDef<BodySlamEffect> bodyslameffect_kind{
    kBodySlamEffect, {.sprite = "spr_bodyslameffect", .depth = kSlamRingDepth}};

constexpr int kCloudLife = 50;

}  // namespace

void WalkCloud::on_create() {
    image_speed = 0.2;
    alarm[0] = kCloudLife;
}

void WalkCloud::on_alarm(int n) {
    if (n == 0) world().remove(this);
}

// The puff settles on its last picture until its life runs out.
void WalkCloud::on_animation_end() {
    image_index = image_number() - 1;
    image_speed = 0;
}

void Trail::on_create() {
    image_alpha = 0.65;
    image_index = 0;
}

void Trail::on_step() {
    image_alpha -= 0.1;
    if (image_alpha <= 0) world().remove(this);
}

void BodySlamEffect::on_create() { image_speed = 0.25; }

void BodySlamEffect::on_step() {
    auto* p = dynamic_cast<Player*>(world().find_by_id(playerID));
    if (p == nullptr || !p->alive() || !p->in_state(PlayerState::bodyslamfall)) {
        world().remove(this);
        return;
    }
    x = p->x;
    y = p->y + 65;
}

}  // namespace vt
