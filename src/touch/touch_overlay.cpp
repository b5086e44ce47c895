#include "touch/touch_overlay.h"

#include <algorithm>
#include <initializer_list>

#include "engine/assets.h"
#include "engine/world.h"
#include "frontend/audioconfig.h"
#include "frontend/keyconfig.h"
#include "frontend/options.h"
#include "frontend/pause.h"
#include "world/rooms.h"
#include "platform/files.h"
#include "platform/ini.h"
#include "platform/input.h"
#include "world/runstate.h"

#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

namespace vt {

// Drawn above every other overlay drawing, the pause menu and the options
// screen included.
static KindDef<TouchOverlay> touch_overlay_kind{kTouchOverlay,
                                                {.depth = -999, .persistent = true}};

namespace {

using namespace touch_code;

const char* const kFileName = "touch.ini";
const char* const kSection = "CONFIG";
// A section of its own, so that switching the controls on by hand never
// touches the layout the game writes.
const char* const kPlatformSection = "PLATFORM";
const char* const kPlatformKey = "touch_controls";

// Unscaled picture sizes: the buttons are 27 by 29, the joystick base 59
// square and the knob 41 square.
constexpr double kButtonW = 27;
constexpr double kButtonH = 29;
constexpr double kBase = 59;
// The joystick's touch region: the base with a 12 margin on every side
// (83 = 12 + 59 + 12); each arrow band is 31.675 deep (19.675 of base plus
// the margin), and the right and down bands start 39.325 (59 - 19.675) in.
constexpr double kRegion = 83;
constexpr double kBand = 31.675;
constexpr double kFarBand = 39.325;
constexpr double kMargin = 12;
// The knob rests centred on the base: (59 - 41) / 2.
constexpr double kKnobRest = 9;
// Under a finger the knob's top-left sits this far up and left of it.
constexpr double kKnobGrab = 21;
// Where a dragged control sits under the finger.
constexpr double kButtonGrabX = 19.5;
constexpr double kButtonGrabY = 18;
constexpr double kJoyGrab = 29.5;
constexpr double kGrabShift = 16;
constexpr double kPauseScale = 2;
// The editor keys follow the dragged controls this often.
constexpr double kRefreshFrames = 5;
constexpr double kLastSkin = 14;
constexpr double kFallbackSkin = 2;

// Kept outside the entity, so the setting can be made before an overlay is created and outlasts
// its removal.
bool g_forced = false;

platform::InputState& in() { return world().input(); }

// Takes a corner and a size, while the input layer wants two corners. The returned id is needed
// later to remove the key.
int add_key(Real x, Real y, Real w, Real h, int code) {
    return in().add_virtual_key(x.v, y.v, (x + w).v, (y + h).v, code);
}

// An id of 0 means no key is registered. Clearing it makes a second drop harmless, which
// leave_editor relies on, as it drops keys that add_touch_keys then drops again.
void drop(int& id) {
    if (id != 0) in().remove_virtual_key(id);
    id = 0;
}

bool held(int code) { return in().key_down(code); }

const Sprite* spr(const char* name) { return world().assets().sprite(name); }

}  // namespace

std::string touch_ini_path() { return data_file_path(kFileName); }

// Decided when the program is built. A desktop Mac also defines __APPLE__, so TARGET_OS_IPHONE is
// needed to tell it from a phone or tablet.
bool touch_native_platform() {
#if defined(_WIN32) || defined(__ANDROID__)
    return true;
#elif defined(__APPLE__) && TARGET_OS_IPHONE
    return true;
#else
    return false;
#endif
}

void set_touch_controls_forced(bool on) { g_forced = on; }
bool touch_controls_forced() { return g_forced; }

TouchOverlay* the_touch_overlay() { return world().find_as<TouchOverlay>(kTouchOverlay); }

bool touch_overlay_wanted(bool native_platform, bool touch_device, bool forced) {
    // Forcing wins alone; otherwise both other conditions must hold. A Windows machine without a
    // touch screen gets no overlay, and neither does a touch device on an unlisted platform.
    return forced || (native_platform && touch_device);
}

bool TouchOverlay::supported() const {
    // Either switch is enough to force the controls: the one set by the program or the one read
    // from the layout file.
    return touch_overlay_wanted(touch_native_platform(), in().touch_device(),
                                touch_controls_forced() || forced_by_file_);
}

void TouchOverlay::on_create() {
    zx = 800;
    zy = 390;
    xx = 680;
    xy = 420;
    shiftx = 700;
    shifty = 300;
    cx = 820;
    cy = 280;
    joy_posx = 48;
    joy_posy = 312.5;
    button_scale = 3.3;
    joy_scale = 3.3;
    blending = 0.3;
    skinselect = 4;
    shiftlock = 0;
    debugbutton = 0;
    escx = 4;
    escy = 4;
    joy_size = 19.675;
    back_size = 12;

    // Loaded over the defaults above, and before the support test, because the file itself can
    // force the controls on.
    load_layout();

    if (!supported()) {
        world().remove(this);
        return;
    }

    // These copies keep the positions as loaded; the editor registers its first set of drag keys
    // from them.
    zxplace = zx;
    zyplace = zy;
    xxplace = xx;
    xyplace = xy;
    shiftxplace = shiftx;
    shiftyplace = shifty;
    joy_posxplace = joy_posx;
    joy_posyplace = joy_posy;
    goback = 0;
    isinoptions = 0;
    touch_edit_mode = 0;
    // The two fields hold the knob's top-left corner. With the default layout it rests at 48 + 9 *
    // 3.3 = 77.7 and 312.5 + 29.7 = 342.2.
    joy_center_x = joy_posx + kKnobRest * joy_scale;
    joy_center_y = joy_posy + kKnobRest * joy_scale;
}

void TouchOverlay::load_layout() {
    const std::string path = touch_ini_path();
    if (!platform::file_exists(path)) return;
    IniFile ini = IniFile::open(path);
    // Read before the layout section is looked for, so a file holding nothing but this switch
    // still works.
    forced_by_file_ = truthy(ini.read_real(kPlatformSection, kPlatformKey, 0));
    // A file that never held a layout (only the platform switch, or emptied
    // by hand) keeps the default layout instead of controls of zero size.
    if (ini.section_exists(kSection)) {
        // Keys missing from a saved layout read as 0. Values typed by hand
        // are held to what the editor itself can produce: scales up to
        // kMaxScale, top-left corners on the canvas or as far off it as a
        // control of that scale dragged to the canvas edge. A scale of 383
        // would have asked for a 2 GB picture every frame.
        auto rd = [&](const char* key, double lo, double hi) {
            // A missing key gives 0, and the clamp then applies to it as to any other value; a
            // scale of 383 becomes 8.
            return Real(std::clamp(ini.read_real(kSection, key, 0), lo, hi));
        };
        // At scale 8 a joystick dragged to the left edge has its corner at 16 - 29.5 * 8 = -220,
        // which is within the limit of -240.
        constexpr double kMaxScale = 8, kOff = -240, kW = 960, kH = 540;
        zx = rd("zx", kOff, kW);
        zy = rd("zy", kOff, kH);
        xx = rd("xx", kOff, kW);
        xy = rd("xy", kOff, kH);
        cx = rd("cx", kOff, kW);
        cy = rd("cy", kOff, kH);
        joy_posx = rd("joy_posx", kOff, kW);
        joy_posy = rd("joy_posy", kOff, kH);
        button_scale = rd("button_scale", 0, kMaxScale);
        joy_scale = rd("joy_scale", 0, kMaxScale);
        blending = rd("blending", 0, 1);
        shiftx = rd("shiftx", kOff, kW);
        shifty = rd("shifty", kOff, kH);
        constexpr double kAny = 1e9;  // flags and a skin number: any sane number
        skinselect = rd("skin", -kAny, kAny);
        (void)rd("musicoff", -kAny, kAny);
        shiftlock = rd("shiftlock", -kAny, kAny);
        debugbutton = rd("debugbutton", -kAny, kAny);
    }
    ini.close();
}

// Only the layout section is written. The platform switch is left out, so saving never turns a
// forced overlay on or off.
void TouchOverlay::save_layout() const {
    IniFile ini = IniFile::open(touch_ini_path());
    auto wr = [&](const char* key, Real v) { ini.write_real(kSection, key, v.v); };
    wr("zx", zx);
    wr("zy", zy);
    wr("xx", xx);
    wr("xy", xy);
    wr("cx", cx);
    wr("cy", cy);
    wr("joy_posx", joy_posx);
    wr("joy_posy", joy_posy);
    wr("button_scale", button_scale);
    wr("joy_scale", joy_scale);
    wr("blending", blending);
    wr("shiftx", shiftx);
    wr("shifty", shifty);
    wr("skin", skinselect);
    // Always written as 0; load_layout reads this key and discards the value.
    wr("musicoff", 0);
    wr("shiftlock", shiftlock);
    wr("debugbutton", debugbutton);
    // The folder may not exist yet on a first start.
    if (!run().data_dir.empty()) platform::make_dirs(run().data_dir);
    ini.close();
}

// The flags spare single keys. The editor keeps the pause key because pressing it is what sets
// goback and so leads out of editing.
void TouchOverlay::remove_play_keys(bool keep_pause, bool keep_dash) {
    drop(virtual_key_z);
    drop(virtual_key_x);
    if (!keep_pause) drop(virtual_key_c);
    if (!keep_dash) drop(virtual_key_shift);
    drop(virtual_key_up);
    drop(virtual_key_right);
    drop(virtual_key_left);
    drop(virtual_key_down);
    drop(virtual_key_joy);
}

void TouchOverlay::remove_edit_keys() {
    drop(virtual_key_zedit);
    drop(virtual_key_xedit);
    drop(virtual_key_shiftedit);
    drop(virtual_key_joyedit);
}

std::array<int, TouchOverlay::kBoundKeys> TouchOverlay::bound_codes() {
    const RunState& r = run();
    return {r.key_jump, r.key_attack, r.key_start, r.key_dash,
            r.key_up,   r.key_right,  r.key_left,  r.key_down};
}

void TouchOverlay::add_touch_keys() {
    remove_play_keys(false, false);
    remove_edit_keys();
    const Real bs = button_scale, js = joy_scale;
    const Real bw = kButtonW * bs, bh = kButtonH * bs;
    const Real jx = joy_posx, jy = joy_posy;
    const Real m = kMargin * js;
    // The controls press the player's own bindings, so a rebound jump key is
    // what the jump button presses.
    built_codes_ = bound_codes();
    const auto& c = built_codes_;
    virtual_key_z = add_key(zx, zy, bw, bh, c[0]);
    virtual_key_x = add_key(xx, xy, bw, bh, c[1]);
    virtual_key_c = add_key(escx, escy, bw, bh, c[2]);
    virtual_key_shift = add_key(shiftx, shifty, bw, bh, c[3]);
    virtual_key_up = add_key(jx - m, jy - m, kRegion * js, kBand * js, c[4]);
    virtual_key_right = add_key(jx + kFarBand * js, jy - m, kBand * js, kRegion * js, c[5]);
    virtual_key_left = add_key(jx - m, jy - m, kBand * js, kRegion * js, c[6]);
    virtual_key_down = add_key(jx - m, jy + kFarBand * js, kRegion * js, kBand * js, c[7]);
    virtual_key_joy = add_key(jx - m, jy - m, kRegion * js, kRegion * js, kJoystick);
}

// The positions are passed in because the first call of an editing session uses the loaded ones
// and later calls the current ones. The joystick's drag area is the bare base, without the margin
// used in play.
void TouchOverlay::add_edit_keys(Real zx0, Real zy0, Real xx0, Real xy0, Real shiftx0,
                                 Real shifty0, Real joyx0, Real joyy0) {
    remove_edit_keys();
    const Real bs = button_scale, js = joy_scale;
    const Real bw = kButtonW * bs, bh = kButtonH * bs;
    virtual_key_zedit = add_key(zx0, zy0, bw, bh, kEditJump);
    virtual_key_xedit = add_key(xx0, xy0, bw, bh, kEditAttack);
    virtual_key_shiftedit = add_key(shiftx0, shifty0, bw, bh, kEditDash);
    virtual_key_joyedit = add_key(joyx0, joyy0, kBase * js, kBase * js, kEditJoystick);
}

void TouchOverlay::on_room_start() {
    if (!hidden_) add_touch_keys();
}

// Screens to read or choose on take taps themselves: the joystick and the
// buttons would only lie over their texts and catch the taps meant for
// their choices. The layout editor is the exception: its controls are what
// it shows.
bool TouchOverlay::menu_up() const {
    World& w = world();
    if (const OptionsScreen* o = the_options(); o && o->touch_edit_mode > 0) return false;
    if (room_rules().screen) return true;
    if (w.exists(kOptions) || w.exists(kKeyConfig) || w.exists(kAudioConfig)) return true;
    const Pause* p = the_pause();
    return p && p->pause;
}

void TouchOverlay::follow_menus() {
    const bool menu = menu_up();
    if (menu) {
        remove_play_keys(false, false);
    } else if (hidden_ || built_codes_ != bound_codes()) {
        add_touch_keys();
        // The finger that closed a menu is not a press on what now lies under it.
        if (hidden_) in().spend_pointers();
    }
    hidden_ = menu;
}

void TouchOverlay::on_cleanup() {
    // Keys left behind would go on pressing codes with nothing drawn there.
    remove_play_keys(false, false);
    remove_edit_keys();
}

void TouchOverlay::move_knob() {
    const Real js = joy_scale;
    // While a layout is being edited the knob must not follow the finger, since the finger is
    // dragging the whole joystick.
    if (held(kJoystick) && touch_edit_mode == 0) {
        const Real side = kBase * js;
        for (int i = 0; i < platform::kMaxPointers; ++i) {
            const platform::Pointer& p = in().pointer(i);
            const Real px = p.x, py = p.y;
            // Only a finger on the base itself moves the knob; one in the margin around it still
            // counts as holding the joystick. If several fingers are on the base, the last pointer
            // in the list wins.
            if (p.down && px >= joy_posx && px <= joy_posx + side && py >= joy_posy &&
                py <= joy_posy + side) {
                // At scale 3.3 a finger at x 150 puts the knob's left edge at 150 - 69.3 = 80.7.
                joy_center_x = px - kKnobGrab * js;
                joy_center_y = py - kKnobGrab * js;
            }
        }
    }
    // Tested apart from the case above, so a joystick held during editing leaves the knob where it
    // was.
    if (!held(kJoystick)) {
        joy_center_x = joy_posx + kKnobRest * js;
        joy_center_y = joy_posy + kKnobRest * js;
    }
}

void TouchOverlay::leave_editor() {
    isinoptions = 0;
    drop(virtual_key_z);
    drop(virtual_key_x);
    drop(virtual_key_c);
    drop(virtual_key_up);
    drop(virtual_key_right);
    drop(virtual_key_left);
    drop(virtual_key_down);
    drop(virtual_key_joy);
    // Removes the drag keys as well and registers the play keys at the edited positions, which are
    // then saved.
    add_touch_keys();
    save_layout();
    touch_edit_mode = 0;
    goback = 0;
}

void TouchOverlay::run_editor() {
    OptionsScreen* o = the_options();
    if (!o) return;
    if (o->touch_edit_mode == 1) {
        // From a menu, where the play keys were off: the pause key comes
        // back, as the editor's way out.
        if (hidden_) add_touch_keys();
        hidden_ = false;
        remove_play_keys(true, false);
        add_edit_keys(zxplace, zyplace, xxplace, xyplace, shiftxplace, shiftyplace, joy_posxplace,
                      joy_posyplace);
        o->touch_edit_mode = 2;
    }
    if (o->touch_edit_frames == kRefreshFrames) {
        add_edit_keys(zx, zy, xx, xy, shiftx, shifty, joy_posx, joy_posy);
        o->touch_edit_frames = 0;
    }
    if (o->touch_edit_mode == 2) {
        int n = 0;
        for (int code : {kEditJump, kEditAttack, kEditSpare, kEditDash, kEditJoystick})
            if (held(code)) ++n;
        if (n != 1) return;
        const platform::Pointer& p0 = in().pointer(0);
        const Real bs = button_scale, js = joy_scale;
        const Real bx = Real(p0.x) - kButtonGrabX * bs + kGrabShift;
        const Real by = Real(p0.y) - kButtonGrabY * bs + kGrabShift;
        if (held(kEditJump)) {
            zx = bx;
            zy = by;
        } else if (held(kEditAttack)) {
            xx = bx;
            xy = by;
        } else if (held(kEditSpare)) {
            cx = bx;
            cy = by;
        } else if (held(kEditDash)) {
            shiftx = bx;
            shifty = by;
        } else {
            joy_posx = Real(p0.x) - kJoyGrab * js + kGrabShift;
            joy_posy = Real(p0.y) - kJoyGrab * js + kGrabShift;
        }
    }
}

void TouchOverlay::on_step() {
    move_knob();
    if (goback == 1) leave_editor();
    if (skinselect > kLastSkin) skinselect = kFallbackSkin;
    if (!supported()) {
        world().remove(this);
        return;
    }
    const bool editing = the_options() && the_options()->isinoptions == 1;
    if (editing) run_editor();
    if (held(run().key_start)) goback = 1;
    if (const OptionsScreen* o = the_options()) {
        touch_edit_mode = o->touch_edit_mode;
        isinoptions = o->isinoptions;
    }
    // Last, so that the pause button that opened a menu was seen held.
    if (!editing) follow_menus();
}

void TouchOverlay::draw_controls(int color, Real alpha) const {
    Draw& d = world().draw();
    const Real bs = button_scale, js = joy_scale;
    const RunState& r = run();
    d.sprite_ext(spr("spr_z_button"), held(r.key_jump) ? 1 : 0, zx, zy, bs, bs, 0, color, alpha);
    d.sprite_ext(spr("spr_x_button"), held(r.key_attack) ? 1 : 0, xx, xy, bs, bs, 0, color, alpha);
    d.sprite_ext(spr("spr_S_button"), held(r.key_dash) ? 1 : 0, shiftx, shifty, bs, bs, 0, color,
                 alpha);
    d.sprite_ext(spr("spr_joybase"), 0, joy_posx, joy_posy, js, js, 0, color, alpha);
    d.sprite_ext(spr("spr_joystick"), 0, joy_center_x, joy_center_y, js, js, 0, color, alpha);
}

void TouchOverlay::on_draw_gui() {
    if (hidden_) return;
    Draw& d = world().draw();
    const Real bs = button_scale, js = joy_scale;
    const RunState& r = run();
    d.sprite_ext(spr("spr_z_button"), held(r.key_jump) ? 1 : 0, zx, zy, bs, bs, 0, c_white,
                 blending);
    d.sprite_ext(spr("spr_x_button"), held(r.key_attack) ? 1 : 0, xx, xy, bs, bs, 0, c_white,
                 blending);
    // The pause button shows its lit frame at rest.
    d.sprite_ext(spr("spr_c_button"), held(r.key_start) ? 0 : 1, escx, escy, kPauseScale,
                 kPauseScale, 0, c_white, blending);
    d.sprite_ext(spr("spr_S_button"), held(r.key_dash) ? 1 : 0, shiftx, shifty, bs, bs, 0, c_white,
                 blending);
    d.sprite_ext(spr("spr_joybase"), 0, joy_posx, joy_posy, js, js, 0, c_white, blending);
    d.sprite_ext(spr("spr_joystick"), 0, joy_center_x, joy_center_y, js, js, 0, c_white,
                 blending);

    const OptionsScreen* o = the_options();
    if (!o) return;
    if (o->touch_edit_mode > 0) {
        d.sprite_ext(spr("asd"), 0, 0, 0, 1, 1, 0, c_white, 0.5);
        draw_controls(c_red, blending);
    }
    // The credits picture itself is the options screen's to draw.
    if (o->credits == 1)
        d.sprite_ext(spr("spr_S_button"), held(r.key_dash) ? 1 : 0, shiftx, shifty, bs, bs, 0,
                     c_white, 1);
}

}  // namespace vt
