#include "world/runstate.h"

#include <algorithm>

namespace vt {

namespace {
// One object for the whole program: a new run assigns into it, so references
// taken earlier stay valid.
RunState& current() {
    static RunState state;
    return state;
}
}  // namespace

RunState& run() { return current(); }

void new_run() { current() = RunState{}; }

bool recorded(const std::vector<Id>& list, Id id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

}  // namespace vt
