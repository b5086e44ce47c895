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

std::string data_file_path(const std::string& name) {
    const std::string& dir = run().data_dir;
    if (dir.empty()) return "";  // no folder to keep it in: never read, never saved
    if (dir.back() == '/') return dir + name;
    return dir + "/" + name;
}

bool recorded(const std::vector<Id>& list, Id id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

}  // namespace vt
