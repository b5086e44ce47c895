/*
 * Slides the cover up 8 pixels a step until alarm 1 stops it. In rooms with an opening fade, alarm
 * 2 records it so that later visits remove it at room start.
 */
#include "level/fade.h"

#include "engine/world.h"
#include "world/rooms.h"
#include "world/runstate.h"

namespace vt {
namespace {

KindDef<Fade> fade_kind{kFade, {.sprite = "spr_fade", .depth = -99}};

}  // namespace

void Fade::on_create() {
    stop = 0;
    depth = -99;
    if (!room_rules().opening_fade) {
        y = 540;
    } else {
        // Recorded three steps in, while the cover is still sliding.
        alarm[2] = 3;
    }
}

void Fade::on_step() {
    if (!stop) y -= 8;
}

void Fade::on_alarm(int n) {
    if (n == 1) {
        stop = 1;
    } else if (n == 2) {
        RunState& r = run();
        if (!recorded(r.saveroom, id)) r.saveroom.push_back(id);
    }
}

void Fade::on_room_start() {
    if (room_rules().opening_fade && recorded(run().saveroom, id)) world().remove(this);
}

}  // namespace vt
