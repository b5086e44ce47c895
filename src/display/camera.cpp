#include "display/camera.h"

#include <algorithm>
#include <string>

#include "display/minimap.h"
#include "engine/assets.h"
#include "engine/draw.h"
#include "engine/world.h"
#include "frontend/settings.h"
#include "player/player.h"
#include "world/flow.h"
#include "world/rooms.h"
#include "world/runstate.h"

namespace vt {

const char* const kGameFontChars =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789!?,.:[]";

static KindDef<Camera> camera_kind{
    kCamera, {.persistent = true, .draws = {"spr_weaponHUD_0", "spr_healthHUD", "spr_plate", "spr_pointcollect"}}};

namespace {

constexpr Real kBar = 80;  // thickness of the black frame around the room

// The dark layer's alpha where a room's rules give none.
constexpr double kDefaultDarkness = 0.4;

// A death's restart in pictures: steps going to black before it, steps held
// black after it, steps coming back out.
constexpr int kDeathFadeOut = 40;
constexpr int kDeathBlack = 6;
constexpr int kDeathFadeIn = 30;


// A random whole number from -a to a (a taken to its whole part).
int jitter(Real a) {
    int n = to_int(abs(a));
    return n == 0 ? 0 : world().rng().irandom_range(-n, n);
}

// Where the view's edge goes on one axis. A room narrower (or lower) than the
// view cannot fill it, so the room is centred on that axis and the black bars
// frame it on both sides; shaking it would only make the whole room wobble.
Real fit_axis(Real want, Real room, Real view) {
    if (room < view) return (room - view) / 2;
    return clamp(want, 0, room - view);
}

void build_font(Font& out, const char* sprite, const std::string& chars, int sep = 0) {
    if (const Sprite* s = world().assets().sprite(sprite)) out = make_sprite_font(*s, chars, true, sep);
}

}  // namespace

void Camera::on_create() {
    lockinplace = 0;
    state = 0;
    yview = 0;
    shake = 0;
    collectshake = 0;
    dark_lighting = false;
    alpha = 1;
    image_speed = 0.2;

    settings_load();

    RunState& rs = run();
    rs.hide_notif = 0;
    rs.vuder_spotted = 0;
    rs.vuder_attacked = 0;

    build_font(rs.pointfont, "spr_pointcollect", "0123456789");
    build_font(rs.font, "spr_font", kGameFontChars);
    // The small numerals share their outlines: set one art pixel closer, the
    // clock's sixtieths stay inside the canvas at their place.
    build_font(rs.smallfont, "spr_smallfont", "0123456789:", -2);
}

// The camera has no sprite of its own, so the runtime does not animate it;
// its frame drives the weapon plate and wraps at the plate's length.
void Camera::advance_plate() {
    const Sprite* plate = world().assets().sprite("spr_weaponHUD_" + std::to_string(plate_number()));
    int frames = plate && plate->frames > 0 ? plate->frames : 1;
    image_index += image_speed;
    while (image_index >= frames) image_index -= frames;
}

int Camera::plate_number() const {
    Player* p = the_player();
    return p ? to_int(p->weapon) : 0;
}

void Camera::on_step() {
    advance_plate();
    if (death_fade > 0) death_fade -= 1;
    if (shake > 0) shake -= 5;
    else shake = 0;
    if (collectshake > 0) collectshake /= 2;
    else collectshake = 0;

    World& w = world();
    Entity* p = w.find(playerID);
    if (!p) return;

    View& v = w.view();
    if (lockinplace == 0 && !room_rules().fixed_view) {
        Real camx = p->x - v.w / 2 + jitter(shake);
        Real camy = p->y - v.h / 2 + jitter(shake);
        v.x = fit_axis(camx, w.room_width(), v.w);
        v.y = fit_axis(camy, w.room_height(), v.h);
    }
    if (lockinplace == 1 && state == 1) {
        Real ty = v.port_y + yview;
        if (alarm[1] <= 0) alarm[1] = 50;
        yview += 5;
        v.x = v.port_x;
        v.y = ty;
    }
}

void Camera::on_alarm(int n) {
    if (n == 0) {
        lockinplace = 1;
        state = 1;
    } else if (n == 1) {
        state = 0;
    }
}

void Camera::on_room_start() {
    yview = 0;
    dark_lighting = room_rules().darkness > 0;
}

void Camera::on_draw() {
    World& w = world();
    Draw& d = w.draw();
    Real rw = w.room_width(), rh = w.room_height();
    d.set_color(c_black);
    d.rectangle(0, rh, rw, rh + kBar);
    d.rectangle(-kBar, -kBar, 0, rh + kBar);
    d.rectangle(0, -kBar, rw, 0);
    d.rectangle(rw, -kBar, rw + kBar, rh + kBar);
    d.set_color(c_white);
}

void Camera::begin_death_fade() { death_fade = kDeathFadeIn + kDeathBlack; }

// Death goes to black over the last steps before the restart and comes back
// out of it in the first room, so the reset itself is never seen.
void Camera::draw_death_fade() {
    double a = 0;
    if (death_fade > 0) {
        a = std::min(1.0, static_cast<double>(death_fade) / kDeathFadeIn);
    } else if (const Player* p = the_player()) {
        const int left = to_int(p->alarm[1]);
        if (p->in_state(PlayerState::dead) && left > 0 && left <= kDeathFadeOut)
            a = 1.0 - static_cast<double>(left - 1) / kDeathFadeOut;
    }
    if (a > 0) world().draw().rectangle_color(0, 0, platform::kCanvasW, platform::kCanvasH, c_black, a);
}

// The heads-up display shows the minimap (see draw_hud) in these rooms.
void Camera::on_shown() {
    const RoomRules& rules = room_rules();
    if (rules.no_overlay || rules.fixed_view) return;
    if (Minimap* map = world().find_as<Minimap>(kMinimap)) map->fade();
}

void Camera::on_draw_gui() {
    draw_hud();
    draw_death_fade();
}

void Camera::draw_hud() {
    World& w = world();
    Draw& d = w.draw();
    const RoomRules& rules = room_rules();
    d.set_alpha(1);

    if (rules.no_overlay) return;

    if (dark_lighting) {
        Real a = rules.darkness > 0 ? rules.darkness : kDefaultDarkness;
        d.set_color(c_black);
        d.set_alpha(a);
        d.rectangle(0, 0, w.view().w + 32, w.view().h + 32);
        d.set_alpha(1);
        d.set_color(c_white);
    }

    if (rules.fixed_view) return;

    if (Minimap* map = w.find_as<Minimap>(kMinimap)) map->draw_panel();

    Assets& as = w.assets();
    const RunState& rs = run();
    auto item = [&](const std::string& name, Real frame, Real x, Real y, Real a) {
        if (const Sprite* s = as.sprite(name)) d.sprite_ext(s, frame, x, y, 1, 1, 0, c_white, a);
    };
    item("spr_weaponHUD_BG", 0, 124, 124, alpha);
    item("spr_weaponHUD_" + std::to_string(plate_number()), floor(image_index), 124, 124, alpha);
    // Health never reads below 0 on the gauge, even on the killing blow.
    item("spr_healthHUD", max(floor(rs.p1_hp), 0), 866, 92, 1);
    item("spr_plate", 0, 124, 42, 1);

    d.set_font(&rs.pointfont);
    d.set_halign(HAlign::Center);
    d.set_color(c_white);
    int r1 = jitter(collectshake);
    int r2 = jitter(collectshake);
    d.text(128 + r1, 3 + r2, std::to_string(to_int(rs.collect)));
    d.set_halign(HAlign::Left);
}

Camera* the_camera() { return world().find_as<Camera>(kCamera); }

}  // namespace vt
