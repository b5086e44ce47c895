/*
 * Throws the pieces of a kill through the air. Each flying piece rolls its speed once in on_create
 * from the world's generator, and fall_step then moves it every step. Gibs and stars remove
 * themselves outside the room, the bang when its animation ends.
 */
#include "enemies/killeffects.h"

#include "physics/fall.h"

#include "enemies/hitflash.h"
#include "engine/world.h"
#include "player/player.h"

namespace vt {
namespace {

KindDef<EnemyGibs> enemygibs_kind{kEnemyGibs, {.sprite = "spr_enemygibs", .depth = 2}};
KindDef<Star> star_kind{kStar, {.sprite = "spr_star", .depth = 2}};
// Spawned with the depth of whoever throws it.
KindDef<BangEffect> bangeffect_kind{kBangEffect, {.sprite = "spr_bangeffect"}};
KindDef<BaddieDead> baddiedead_kind{kBaddieDead, {.sprite = "spr_tutorialslime", .depth = -9}};

}  // namespace

// The vt:: is needed: a bare fall_step would find this member instead of the free function.
void FlyingEffect::fall_step() { vt::fall_step(x, y, hsp, vsp, grav); }

void EnemyGibs::on_create() {
    Rng& r = world().rng();
    image_speed = 0;
    // With image_speed at 0, the picture picked here stays for the whole flight.
    image_index = r.random(12);
    hsp = r.random_range(-10, 10);
    vsp = r.random_range(-10, 10);
    grav = 0.5;
    image_angle = r.random(360);
}

void EnemyGibs::on_outside_room() { world().remove(this); }

void Star::on_create() {
    Rng& r = world().rng();
    image_speed = 0;
    image_index = r.random(4);
    hsp = r.random_range(-5, 5);
    vsp = r.random_range(-10, -2);
    grav = 0.5;
    image_angle = r.random(360);
}

void Star::on_outside_room() { world().remove(this); }

void BangEffect::on_create() { image_speed = 0.2; }

void BangEffect::on_animation_end() { world().remove(this); }

void BaddieDead::on_create() {
    Rng& r = world().rng();
    // Away from the player, and turned to look back at it.
    const Real side = the_player() != nullptr ? sign(x - the_player()->x) : Real(0);
    // With the player at x 100 and the corpse at 130, side is 1: it flies right at 8 to 12 and is
    // mirrored to -1. With no player or equal x, side is 0, so it only rises and falls, unturned.
    hsp = side * r.random_range(8, 12);
    vsp = r.random_range(-18, -10);
    grav = 0.5;
    if (side != 0) image_xscale = -side;
    flash = 1;
}

void BaddieDead::on_step() {
    arm_flash(*this, flash);
    fall_step();
}

void BaddieDead::on_alarm(int n) {
    if (n == kFlashAlarm) flash = 0;
}

void BaddieDead::on_draw() {
    draw_flashing(*this, flash, x, y, image_xscale, image_yscale, image_angle, image_blend,
                  image_alpha);
}

}  // namespace vt
