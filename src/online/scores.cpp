/*
 * Turns steps into milliseconds at 60 a second (3750 steps give 62500) and submits them if the
 * route has a table.
 */
#include "online/scores.h"

#include "online/gamejolt.h"

namespace vt {

void post_personal_best(Route r, std::int64_t steps) {
    GameJolt& gj = gamejolt();
    auto it = gj.config().score_tables.find(route_key(r));
    if (it == gj.config().score_tables.end()) return;
    const std::int64_t ms = steps * 1000 / 60;
    gj.add_score(it->second, format_time(steps), ms, build_name(), [](const GjRecord&) {});
}

}  // namespace vt
