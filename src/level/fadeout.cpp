/*
 * Opacity climbs each step until a room starts under a fully dark cover, which flips it to
 * clearing. Once clear, it removes itself in ordinary rooms; in an ending room it arms a timer
 * instead. The thank-you room then darkens again and moves on to the playground, while the other
 * ending closes the game.
 */
#include "level/fadeout.h"

#include <cstdio>

#include "display/camera.h"
#include "engine/draw.h"
#include "engine/world.h"
#include "world/rooms.h"

namespace vt {
namespace {

KindDef<Fadeout> fadeout_kind{kFadeOut, {.depth = -1000000, .persistent = true}};


}  // namespace

void Fadeout::on_create() {
    fdalpha = 0;
    fdin = 0;
    alarmo = 0;
}

void Fadeout::on_step() {
    World& w = world();
    const RoomEnding ending = room_rules().ending;
    // The thank-you room darkens slowly, for the goodbye.
    if (fdin) fdalpha -= 0.1;
    else fdalpha += ending == RoomEnding::thanks ? 0.04 : 0.1;

    if (fdin && fdalpha < 0) {
        if (ending == RoomEnding::none) {
            w.remove(this);
            return;
        }
        // The opacity stays below 0 while waiting, so without this flag the alarm would be set
        // again each step and never run out.
        if (!alarmo) {
            alarmo = 1;
            if (ending == RoomEnding::thanks) alarm[0] = 200;
            else alarm[2] = 400;
        }
    }
}

void Fadeout::on_alarm(int n) {
    switch (n) {
        case 0:  // the thank-you pause is over: go dark again
            fdalpha = 0;
            fdin = 0;
            alarm[1] = 120;
            break;
        case 1:
            world().goto_room(kRoomPlayground);
            // Set here because on_room_start leaves a cover that is already clearing alone.
            fdin = 1;
            break;
        case 2:
            world().game_end();
            break;
        default:
            break;
    }
}

void Fadeout::on_room_start() {
    // The opacity has run past 1 by now, which delays the clearing: a door's first cover, after
    // about 30 steps at 0.1, stands near 3 and stays black for some 20 steps more.
    if (fdalpha >= 1 && !fdin) {
        if (Camera* c = the_camera()) c->lockinplace = 0;
        fdin = 1;
    }
}

void Fadeout::on_draw() {
    World& w = world();
    Draw& d = w.draw();
    const View& v = w.view();
    d.set_color(c_black);
    // The stored value runs outside 0 to 1, so it is limited for drawing only.
    d.set_alpha(clamp(fdalpha, 0, 1));
    d.rectangle(0, 0, v.x + v.w, v.y + v.h);
    d.set_alpha(1);
    d.set_color(c_white);
}

bool Fadeout::set_property(const std::string& name, const PropValue& v) {
    if (name == "fdin") {
        fdin = v.as_number();
        return true;
    }
    if (name == "fdalpha") {
        fdalpha = v.as_number();
        return true;
    }
    return Entity::set_property(name, v);
}

void Fadeout::trace_extra(std::vector<std::pair<std::string, std::string>>& out) const {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.4f", fdalpha.v);
    out.emplace_back("fdalpha", buf);
    out.emplace_back("fdin", fdin ? "1" : "0");
}

}  // namespace vt
