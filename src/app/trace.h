// One JSON object describing the game after a step (traces, dumps, tests).
#pragma once

#include <string>
#include <vector>

namespace vt {

class World;
struct DrawnText;

// `sounds` and `texts` are what the step started and drew on the overlay.
std::string trace_line(World& w, const std::vector<std::string>& sounds,
                       const std::vector<DrawnText>& texts);

}  // namespace vt
