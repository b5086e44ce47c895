#include "world/flow.h"

#include <cctype>
#include <cmath>
#include <numbers>

#include <vector>

#include "engine/world.h"
#include "world/hooks.h"
#include "world/rooms.h"
#include "world/runstate.h"

namespace vt {

namespace {
// Filled while the program starts up, before the first room; read-only after.
std::vector<KindRef>& controllers() {
    static std::vector<KindRef> kinds;
    return kinds;
}
std::vector<void (*)()>& reset_steps(ResetStage stage) {
    static std::vector<void (*)()> steps[2];
    return steps[stage == ResetStage::controllers ? 0 : 1];
}
void run_reset_steps(ResetStage stage) {
    for (void (*step)() : reset_steps(stage)) step();
}
}  // namespace

void add_controller(KindRef kind) { controllers().push_back(kind); }

void add_reset_step(ResetStage stage, void (*step)()) { reset_steps(stage).push_back(step); }

void create_controllers() {
    World& w = world();
    for (KindRef kind : controllers()) {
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
            for (const auto& [number, key] : r.trophies) award_trophy(number, key);
            if (!r.moves_on_to.empty()) world().goto_room(r.moves_on_to);
        });
    }
}

void reset() {
    World& w = world();
    RunState& rs = run();

    rs.saveroom.clear();
    rs.enemyroom.clear();

    run_reset_steps(ResetStage::controllers);

    rs.tutorial_minutes = 0;
    rs.tutorial_seconds = 0;
    rs.tutorial_milliseconds = 0;

    rs.vuder_attacked = 0;
    rs.vuder_spotted = 0;
    rs.hide_notif = 0;

    rs.collect = 0;
    rs.p1_hp = kFullHealth;

    run_reset_steps(ResetStage::leftovers);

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
