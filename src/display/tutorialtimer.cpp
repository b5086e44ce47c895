// For now the timer holds its fields and guards its uniqueness, so the run
// reset can already stop and clear it; counting, starting by room and the
// clock display arrive with the timer's own behaviour.
#include "display/tutorialtimer.h"

#include "engine/world.h"
#include "world/runstate.h"

namespace vt {

static KindDef<TutorialTimer> tutorialtimer_kind{"tutorialtimer",
                                                 {.depth = -9, .persistent = true}};

void TutorialTimer::on_create() {
    // Only one clock may run: a second timer leaves before touching it.
    for (Entity* e : world().all_of("tutorialtimer")) {
        if (e != this) {
            world().remove(this);
            return;
        }
    }
    RunState& rs = run();
    rs.tutorial_minutes = 0;
    rs.tutorial_seconds = 0;
    rs.tutorial_milliseconds = 0;
}

TutorialTimer* the_tutorialtimer() { return world().find_as<TutorialTimer>("tutorialtimer"); }

}  // namespace vt
