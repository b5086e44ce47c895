// A new personal best of a whole route goes to the route's score table on
// Game Jolt, as a trophy does: signed the same way, sent whether or not
// anyone is logged in (the service refuses it without a user), the answer
// ignored, never waited for.
#pragma once

#include <cstdint>

#include "app/runfile.h"

namespace vt {

// The table shows the time ("1:02.50") and sorts by milliseconds.
void post_personal_best(Route r, std::int64_t steps);

}  // namespace vt
