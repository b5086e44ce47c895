#include "enemies/spike.h"

#include <array>
#include <utility>

#include "enemies/damage.h"
#include "engine/world.h"
#include "player/player.h"

namespace vt {
namespace {

KindDef<Spike> spike_kind{kSpike, {.sprite = "spr_spike", .indexed = true, .collides = {kPlayer}}};

constexpr int kCell = 32;

}  // namespace

void Spike::on_create() { image_speed = 0.25; }

void Spike::on_step() {
    Player* p = the_player();
    if (p == nullptr) return;
    World& w = world();
    // Down, up, right, left; the first hit makes the player invulnerable, so
    // one step hurts at most once.
    const std::array<std::pair<Real, Real>, 4> touches = {{{0, 1}, {0, -1}, {1, 0}, {-1, 0}}};
    for (const auto& [dx, dy] : touches) {
        if (w.place_meeting(*this, x + dx, y + dy, *p)) hurtSpike(*this);
    }
}

void Spike::on_collision(Entity& other) {
    if (other.is(kPlayer)) hurtPlayer(*this);
}

void Spike::on_draw() {
    if (sprite_index == nullptr) return;
    Draw& d = world().draw();
    // One unscaled picture per covered cell.
    for (int yy = 0; yy < abs(image_yscale); ++yy) {
        for (int xx = 0; xx < abs(image_xscale); ++xx) {
            d.sprite_ext(sprite_index, image_index, xstart + kCell * xx, ystart + kCell * yy, 1, 1,
                         0, c_white, image_alpha);
        }
    }
}

}  // namespace vt
