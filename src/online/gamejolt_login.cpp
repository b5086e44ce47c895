/*
 * Runs the title screen's login button and the greeting shown to a logged-in player. The step
 * handler turns a press and release into a click, which either logs out or opens a dialog; that
 * dialog's answer sends the login, and its success spawns the greeting. The greeting then fetches
 * the user record and, with the address found in it, the avatar. Network answers arrive in a later
 * step, so the callbacks hold entity ids and look them up again instead of keeping pointers.
 */
#include "online/gamejolt_login.h"

#include <algorithm>

#include "engine/assets.h"
#include "engine/world.h"
#include "frontend/pressstart.h"
#include "online/dialogs.h"
#include "online/gamejolt.h"
#include "world/rooms.h"
#include "world/runstate.h"

namespace vt {

namespace {

KindDef<ClickableButton> clickable_kind{kClickableButton};
KindDef<GameJoltLogIn> login_kind{kGameJoltLogIn,
                                  {.parent = kClickableButton, .sprite = "spr_gamejoltlogin"}};
KindDef<GameJoltUser> user_kind{kGameJoltUser};

// Where the title room gets its button when it places none: the top-right
// corner, parked above the screen until the title slides it in.
constexpr double kButtonX = 840;
constexpr double kButtonParkedY = -160;

constexpr double kHoverScale = 1.06, kPressScale = 0.93, kScaleEase = 0.35;
// 0xE6 is 230 of 255, about 90 percent brightness per channel; hovering swaps it for white, so the
// button brightens by no longer being dimmed.
constexpr int kIdleBlend = 0xE6E6E6;

// Carries one argument into GameJoltUser::on_create, which takes none. A greeting created without
// spawn_user_greeting finds it false and sends no request.
bool fetch_on_create = false;
int avatars_alive = 0;

// The mouse in room pixels, as the engine places clicks.
void mouse_in_room(double& x, double& y) {
    // Scales canvas pixels to the view and adds its corner: with a view half as wide as the
    // canvas, mouse x 200 lands 100 room pixels right of the view's left edge.
    World& w = world();
    const View& v = w.view();
    x = v.x.v + w.input().mouse_x() * v.w.v / platform::kCanvasW;
    y = v.y.v + w.input().mouse_y() * v.h.v / platform::kCanvasH;
}

bool title_shows_options() {
    PressStart* t = the_pressstart();
    return t && t->optselected != -1;
}

}  // namespace

// ----------------------------------------------------------- clickable button

void ClickableButton::on_create() { image_speed = 0; }

void ClickableButton::on_step() {
    auto& in = world().input();
    // A dialog over the screen has the mouse: nothing behind it lights up.
    if (in.captured() || dialog_showing()) {
        // Dropping the press here too keeps a button held when a dialog opens from clicking once
        // the dialog is gone.
        hover = pressed = false;
    } else {
        double mx, my;
        mouse_in_room(mx, my);
        BBox b = bbox();
        // The box's right and bottom are inclusive pixels, hence the + 1: left 10 and right 19
        // accept 10 up to but not including 20.
        hover = has_mask() && mx >= b.left && mx < b.right + 1 && my >= b.top && my < b.bottom + 1;
        // The release ends the press wherever the mouse is, but clicks only over the button, so
        // dragging off before letting go cancels.
        if (pressed && !in.mouse_down()) {
            pressed = false;
            if (hover) on_click();
        }
    }
    const double target = pressed && hover ? kPressScale : hover ? kHoverScale : 1.0;
    // Closes 35 percent of the gap each step: from 1.0 towards 1.06 the first step gives 1.021.
    feedback_scale = lerp(feedback_scale, target, kScaleEase);
}

void ClickableButton::on_draw() {
    if (!sprite_index) return;
    world().draw().sprite_ext(sprite_index, image_index, x, y, image_xscale * feedback_scale,
                              image_yscale * feedback_scale, image_angle,
                              hover ? c_white : kIdleBlend, image_alpha);
}

// ---------------------------------------------------------------- login button

void GameJoltLogIn::on_create() {
    ClickableButton::on_create();
    request = kNone;
    if (gamejolt().restore_cached_login()) spawn_user_greeting(200, 250);
}

void GameJoltLogIn::on_step() {
    ClickableButton::on_step();
    // Read anew each step, so a login that succeeds later changes the frame without its callback
    // touching the button.
    image_index = gamejolt().logged_in() ? 1 : 0;
}

void GameJoltLogIn::on_click() {
    if (!title_shows_options()) return;
    if (gamejolt().logged_in()) {
        gamejolt().log_out();
        world().remove_all(kGameJoltUser);
        image_index = 0;
    } else {
        request = show_login_dialog("", "");
    }
}

void GameJoltLogIn::on_dialog(const DialogAnswer& a) {
    // Answers are matched by id, so one belonging to another dialog is ignored.
    if (request == kNone || a.id != request) return;
    // A cancelled dialog is the player changing their mind: nothing is sent
    // and nothing more is shown.
    if (a.status != 1) return;
    // The button may be gone when the answer comes. The client still keeps the login then; only
    // the greeting or error box is skipped.
    const Id self = id;
    gamejolt().log_in(
        a.username, a.password,
        [self](const GjRecord&) {
            if (vt::world().find_by_id(self)) spawn_user_greeting(200, 250);
        },
        [self](const std::string& message) {
            if (vt::world().find_by_id(self)) show_message_box("Error: " + message);
        });
}

// -------------------------------------------------------------------- greeting

GameJoltUser* spawn_user_greeting(Real x, Real y) {
    fetch_on_create = true;
    auto* g = world().spawn_as<GameJoltUser>(kGameJoltUser, x, y, 0);
    fetch_on_create = false;
    return g;
}

void GameJoltUser::on_create() {
    depth = -6;
    loginy = -64;
    spr = 0;
    my_id = my_type = my_username = my_avatar_url = my_signed_up = my_signed_up_timestamp =
        my_last_logged_in = my_last_logged_in_timestamp = my_status = my_developer_name =
            my_developer_website = my_developer_description = "";
    if (fetch_on_create) {
        // Cleared before the fetch, so the flag serves a single greeting.
        fetch_on_create = false;
        fetch_own_record();
    }
}

void GameJoltUser::fetch_own_record() {
    const Id self = id;
    // Gives null when the greeting is gone or the id names another type, and the callbacks then do
    // nothing.
    auto find = [self] { return dynamic_cast<GameJoltUser*>(vt::world().find_by_id(self)); };
    gamejolt().fetch_own_user(
        [find](const GjRecord& rec) {
            GameJoltUser* g = find();
            if (!g) return;
            auto field = [&](const char* k) {
                auto it = rec.find(k);
                return it == rec.end() ? std::string() : it->second;
            };
            g->my_id = field("id");
            g->my_type = field("type");
            g->my_username = field("username");
            g->my_avatar_url = field("avatar_url");
            g->my_signed_up = field("signed_up");
            g->my_signed_up_timestamp = field("signed_up_timestamp");
            g->my_last_logged_in = field("last_logged_in");
            g->my_last_logged_in_timestamp = field("last_logged_in_timestamp");
            g->my_status = field("status");
            g->my_developer_name = field("developer_name");
            g->my_developer_website = field("developer_website");
            g->my_developer_description = field("developer_description");
            gamejolt().fetch_image(g->my_avatar_url, [find](platform::Image&& img) {
                GameJoltUser* g2 = find();
                if (!g2) return;
                auto& r = vt::world().platform().renderer();
                // An earlier avatar is released before its handle is overwritten, keeping the
                // count equal to the textures held.
                if (g2->spr) {
                    r.destroy_texture(g2->spr);
                    --avatars_alive;
                }
                g2->spr = r.create_texture(img);
                if (g2->spr) ++avatars_alive;
            });
        },
        [find](const std::string& message) {
            if (find()) show_message_box(message);
        });
}

// Slides in once the title has been passed.
void GameJoltUser::on_shown() {
    PressStart* t = the_pressstart();
    // Each call covers 12 percent of the remaining way: from -64 towards 35 the first lands at
    // -52.12.
    if (t && t->lock > 0.5) loginy = lerp(loginy, 35, 0.12);
}

void GameJoltUser::on_draw() {
    PressStart* t = the_pressstart();
    if (!t || !(t->lock > 0.5)) return;
    Draw& d = world().draw();
    d.set_font(&run().font);
    d.set_halign(HAlign::Left);
    d.set_valign(VAlign::Bottom);
    d.text_color(5, loginy, greeting(), c_white, 1);
    d.set_valign(VAlign::Top);
}

void GameJoltUser::on_cleanup() {
    if (spr) {
        // Without a world the renderer can't be reached, so only the handle and count are dropped.
        // Zeroing spr makes a repeated cleanup harmless.
        if (has_world()) world().platform().renderer().destroy_texture(spr);
        spr = 0;
        --avatars_alive;
    }
}

// ----------------------------------------------------------------- placement

void ensure_login_button() {
    World& w = world();
    // Calling this again is harmless: an existing button, placed by the room or by an earlier
    // call, stops a second one.
    if (!room_rules().title || w.exists(kGameJoltLogIn)) return;
    w.spawn(kGameJoltLogIn, kButtonX, kButtonParkedY);
}

int avatar_textures_alive() { return avatars_alive; }

}  // namespace vt
