// Faults found in the game's data, gathered rather than thrown: a loader
// handed a Diagnostics reports each bad entry, layer or object with its file
// and place, leaves it out and goes on, so one pass names every fault.
#pragma once

#include <string>
#include <vector>

namespace vt {

struct Fault {
    std::string file;   // the file at fault, as the loader names it
    std::string where;  // the object, layer or entry in it ("" for the whole file)
    std::string what;   // what is wrong
    std::string line() const {
        std::string s = file;
        if (!where.empty()) s += (s.empty() ? "" : ": ") + where;
        if (!what.empty()) s += (s.empty() ? "" : ": ") + what;
        return s;
    }
};

class Diagnostics {
public:
    void add(std::string file, std::string where, std::string what) {
        faults_.push_back({std::move(file), std::move(where), std::move(what)});
    }
    // A loader's own message, which already names its file and place.
    void add(std::string message) { faults_.push_back({"", "", std::move(message)}); }
    const std::vector<Fault>& faults() const { return faults_; }
    bool empty() const { return faults_.empty(); }

private:
    std::vector<Fault> faults_;
};

}  // namespace vt
