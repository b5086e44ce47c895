#include "frontend/pressstart.h"

#include <cmath>

#include "audio/music.h"
#include "display/camera.h"
#include "engine/assets.h"
#include "engine/world.h"
#include "frontend/options.h"
#include "frontend/peptitle.h"
#include "level/fade.h"
#include "online/gamejolt_login.h"
#include "platform/platform.h"
#include "frontend/menu.h"
#include "frontend/prompt.h"
#include "world/rooms.h"
#include "world/runstate.h"

namespace vt {

static KindDef<PressStart> pressstart_kind{kPressStart, {.spawns = {kFade, kOptions}, .draws = {"spr_titleopt"}}};

namespace {

constexpr const char* kLightingLayer = "Assets_1";
constexpr const char* kDarknessLayer = "Assets_2";

constexpr double kSlide = 0.12;      // share of the way the row and the button move per step
constexpr double kRowShown = 480;    // the row of choices on screen
constexpr double kRowHidden = 1020;  // below the canvas
constexpr double kButtonShown = 42;
constexpr double kButtonHidden = -160;

constexpr double kDarkStart = 0.7;
constexpr double kDarkGrowth = 0.00005;  // 8000 idle steps from 0.7 to the end
constexpr double kDarkEnd = 1.1;

constexpr int kChoiceStart = 0;
constexpr int kChoiceOptions = 1;
constexpr int kChoiceQuit = 2;

// The prompt before the first press: low on the canvas, where the row of
// choices will come up.
constexpr double kPromptY = 470;
constexpr double kPromptPulse = 3.14159265358979 / 60;  // a full breath in 120 steps
constexpr double kPromptDim = 0.3;

// The three choices' pictures on the overlay, frame i at x kChoiceX[i].
constexpr double kChoiceX[3] = {204, 498, 816};

void set_layer_visible(const char* name, bool on) {
    if (LiveAssetLayer* l = world().asset_layer(name)) l->data.visible = on;
}

void move_login_button(double target) {
    world().for_each(kGameJoltLogIn, [&](Entity& e) { e.y = lerp(e.y, target, kSlide); });
}

}  // namespace

PressStart* the_pressstart() { return world().find_as<PressStart>(kPressStart); }

// Null when the room has no such element, so callers test the result before using it.
AssetElement* PressStart::lighting() const {
    return world().asset_element(kLightingLayer, "graphic_lighting");
}

AssetElement* PressStart::darkness() const {
    return world().asset_element(kDarknessLayer, "graphic_darkness");
}

// Keeps the two layers opposite: showing one hides the other.
void PressStart::show_lighting(bool on) const {
    set_layer_visible(kLightingLayer, on);
    set_layer_visible(kDarknessLayer, !on);
}

void PressStart::on_create() {
    lock = 0;
    start = 0;
    light = 0;
    darkalpha = kDarkStart;
    // With -1, browsing is skipped and on_choice does nothing, until alarm 7 sets the first
    // choice.
    optselected = -1;
    os = 0;
    titley = kRowHidden;
}

void PressStart::on_first_press() {
    run().menuvolume = 1;
    world().for_each(kPepTitle, [](Entity& e) {
        e.set_sprite("spr_pepmenu_trans");
        e.image_index = 0;
    });
    show_lighting(true);
    darkalpha = kDarkStart;
    // Counted from the press, the lighting shows at step 5, the darkness at 13 and the lighting
    // again at 21. Alarm 6 ends the flicker at 25, so the alarm 4 due at 29 does nothing, and
    // alarm 7 unlocks the choices at 35.
    alarm[5] = 5;
    alarm[6] = 25;
    alarm[7] = 35;
    if (Music* m = the_music()) m->mus = "mus_menu";
    lock = 1;
}

void PressStart::on_choice() {
    menu_sound_choose();
    switch (to_int(optselected)) {
        case kChoiceStart:
            start = 1;
            alarm[0] = 30;
            alarm[3] = 100;
            if (Camera* c = the_camera()) c->alarm[0] = 50;
            break;
        case kChoiceOptions:
            world().spawn(kOptions, x, y, -6);
            break;
        case kChoiceQuit:
            start = 1;
            alarm[8] = 50;
            break;
        default:  // the light-up is still running: nothing to choose yet
            break;
    }
}

void PressStart::on_step() {
    World& w = world();
    getinput(input);

    if (lock == 0) ++prompt_steps_;
    // A tap anywhere serves as the first press; later, a tap on a choice
    // takes it.
    if ((input.key_jump || screen_tapped()) && lock == 0) on_first_press();

    if (lock == 1 && !w.exists(kOptions)) {
        if (start == 0) {
            titley = lerp(titley, kRowShown, kSlide);
            move_login_button(kButtonShown);
        } else {
            titley = lerp(titley, kRowHidden, kSlide);
            move_login_button(kButtonHidden);
        }
        if (optselected != -1 && start == 0) {
            optselected = clamp(optselected + input.key_left2 + input.key_right2, kChoiceStart,
                                kChoiceQuit);
            if (optselected != os) {
                menu_sound_move();
                if (AssetElement* l = lighting()) l->frame = optselected.v;
                os = optselected;
            }
        }
        if (input.key_jump && start == 0) on_choice();
        else if (optselected != -1 && start == 0) {
            if (const int tapped = tapped_choice(); tapped >= 0) {
                optselected = tapped;
                if (AssetElement* l = lighting()) l->frame = optselected.v;
                os = optselected;
                on_choice();
            }
        }
    } else {
        darkalpha += kDarkGrowth;
        if (darkalpha >= kDarkEnd) w.game_end();
    }

    if (AssetElement* d = darkness()) d->alpha = darkalpha.v;
}

// The choice whose picture a finger just landed on, or -1.
int PressStart::tapped_choice() const {
    // Most steps no finger lands: the picture is not looked up then.
    if (!world().input().any_tap()) return -1;
    const Sprite* opt = world().assets().sprite("spr_titleopt");
    if (!opt) return -1;
    for (int i = 0; i < 3; ++i) {
        const double left = kChoiceX[i] - opt->xorigin, top = titley.v - opt->yorigin;
        if (world().input().tapped(left, top, left + opt->width, top + opt->height)) return i;
    }
    return -1;
}

void PressStart::on_alarm(int n) {
    World& w = world();
    switch (n) {
        case 0: {
            if (Entity* f = w.spawn(kFade, x - 32, y, -99)) f->alarm[1] = 150;
            if (Camera* c = the_camera()) c->alarm[1] = 150;
            break;
        }
        case 3:
            w.goto_room(kRoomTutorialStart);
            if (Camera* c = the_camera()) {
                c->state = 0;
                c->lockinplace = 0;
            }
            break;
        case 4:
            // Alarms 4 and 5 arm each other every 8 steps for as long as light is 0; setting it to
            // 1 is what stops the chain.
            if (light == 0) {
                show_lighting(false);
                alarm[5] = 8;
            }
            break;
        case 5:
            if (light == 0) {
                show_lighting(true);
                alarm[4] = 8;
            }
            break;
        case 6:
            light = 1;
            show_lighting(true);
            break;
        case 7:
            optselected = kChoiceStart;
            break;
        case 8:
            w.game_end();
            break;
        default:
            break;
    }
}

void PressStart::on_draw_gui() {
    World& w = world();
    if (lock == 0) {
        // Until the first press, a prompt that breathes in and out once every
        // two seconds, so a waiting player knows the screen wants a key.
        const double glow = 0.5 + 0.5 * std::sin(prompt_steps_ * kPromptPulse);
        Draw& d = w.draw();
        menu_font(HAlign::Center);
        d.text_color(platform::kCanvasW / 2, kPromptY, press_prompt(Action::Jump, "to begin"),
                     c_white, kPromptDim + (1 - kPromptDim) * glow);
        menu_font_done();
    }
    const Sprite* opt = w.assets().sprite("spr_titleopt");
    if (!opt) return;
    for (int i = 0; i < 3; ++i) {
        const bool lit = optselected == i;
        world().draw().sprite_ext(opt, i, kChoiceX[i], titley, 1, 1, 0, c_white,
                                  lit ? Real(1) : Real(kDimmed));
    }
}

}  // namespace vt
