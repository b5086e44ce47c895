// The personal best of a route as a splits file of the timer most
// speedrunners use (".lss", XML): its segments with the best run's split
// times and the best segments, in real time.
#pragma once

#include <cstdint>
#include <string>

#include "app/runfile.h"

namespace vt {

// "HH:MM:SS.fffffff" for a time in steps.
std::string lss_time(std::int64_t steps);
// Empty when the route has no personal best.
std::string lss_text(Route r, const RouteBests& b, bool by_level);
bool write_lss(const std::string& path, Route r, const RouteBests& b, bool by_level);

}  // namespace vt
