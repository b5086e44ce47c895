#include "world/flow.h"

#include <cctype>
#include <cmath>
#include <numbers>

#include "audio/music.h"
#include "audio/sound.h"
#include "display/camera.h"
#include "display/tutorialtimer.h"
#include "engine/world.h"
#include "frontend/pause.h"
#include "level/followerparent.h"
#include "online/trophies.h"
#include "player/player.h"
#include "touch/touch_overlay.h"
#include "world/rooms.h"
#include "world/runstate.h"

namespace vt {

void create_controllers() {
    World& w = world();
    // The camera loads the settings and sets the bindings and flags that the
    // player's creation reads at once, so it must come first.
    for (KindRef kind : {kCamera, kPlayer1, kMusic, kPause, kTutorialTimer, kTrophies, kTouchOverlay}) {
        if (!w.exists(kind)) w.spawn(kind, 0, 0);
    }
}

void install_room_code(World& w) {
    std::vector<std::string> names;
    for (const RoomRules& r : room_table()) names.push_back(r.name);
    for (const std::string& n : w.room_names()) names.push_back(n);
    for (const std::string& name : names) {
        w.set_room_code(name, [] {
            const RoomRules& r = room_rules();
            if (!r.caption.empty()) world().set_caption(r.caption);
            for (const auto& [number, key] : r.trophies) trophy_push(number, key);
            if (!r.moves_on_to.empty()) world().goto_room(r.moves_on_to);
        });
    }
}

void reset() {
    World& w = world();
    RunState& rs = run();

    rs.saveroom.clear();
    rs.enemyroom.clear();

    w.for_each(kMusic, [](Entity& e) {
        if (auto* m = dynamic_cast<Music*>(&e)) {
            m->musPitch = 1;
            m->musSlowdown = 0;
        }
    });

    w.for_each(kPlayer, [](Entity& e) {
        if (auto* p = dynamic_cast<Player*>(&e)) {
            p->enter(PlayerState::normal);
            // As one letter, not a literal: GCC 12 takes the inlined copy of
            // a literal here for an overlapping one and warns.
            p->targetDoor.assign(1, 'A');
            p->inv_frames = 0;
            p->alarm[player_alarm::kInvulnerable] = -1;
            // A death's restart still counting belongs to the run being
            // replaced: left running it would pull the fresh run out of the
            // tutorial or off the title screen into the butcher shop.
            p->alarm[player_alarm::kRestart] = -1;
        }
    });

    w.for_each(kTutorialTimer, [](Entity& e) {
        if (auto* t = dynamic_cast<TutorialTimer*>(&e)) {
            t->stop = 0;
            t->off = 0;
            t->alarm[0] = -1;
            t->started = 0;
        }
    });

    rs.tutorial_minutes = 0;
    rs.tutorial_seconds = 0;
    rs.tutorial_milliseconds = 0;

    rs.vuder_attacked = 0;
    rs.vuder_spotted = 0;
    rs.hide_notif = 0;

    rs.collect = 0;
    rs.p1_hp = kFullHealth;

    if (w.exists(kFollowerParent)) w.remove_all(kFollowerParent);

    stop_all_sounds();

    // The room is left at the end of this step, but its own entities would
    // still run for the rest of it and reach into the fresh run: a butcher's
    // swing landing on the revived player, spikes beside the body, a crate
    // using up its one alert. They sit the step out.
    if (w.room_change_pending()) w.retire_room();
}

bool noguiroom() { return room_rules().no_gui; }

Real Wave(Real from, Real to, Real duration, Real offset, std::optional<Real> time) {
    Real w = (to - from) / 2;
    Real t = time ? *time : Real(world().current_time());
    Real phase = ((t / 1000) + duration * offset) / duration * (2 * std::numbers::pi);
    return from + w + sin(phase) * w;
}

}  // namespace vt
