// Faults found in the game's data, gathered rather than thrown: a loader
// handed a Diagnostics reports each bad entry, layer or object with its file
// and place, leaves it out and goes on, so one pass names every fault.
//
// What a loader mends on its own as it reads (a view held to what the canvas
// can show, a room rule dropped, a picture that will not decode shown as a
// stand-in) is reported through report(): printed at once and kept, so that
// a checker collects it with take_reports() from the same loaders the game
// uses.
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
    void add(Fault f) { faults_.push_back(std::move(f)); }
    // A loader's own message, which already names its file and place.
    void add(std::string message) { faults_.push_back({"", "", std::move(message)}); }
    const std::vector<Fault>& faults() const { return faults_; }
    bool empty() const { return faults_.empty(); }

private:
    std::vector<Fault> faults_;
};

// Prints "vantorra: <line>" on standard error and keeps the fault for
// take_reports(). Safe from any thread.
void report(Fault f);
// What was reported so far, oldest first; each fault is handed over once.
std::vector<Fault> take_reports();
// While one lives (on any thread), reports are kept but not printed: a
// checker prints them its own way, tests keep their output short.
struct QuietReports {
    QuietReports();
    ~QuietReports();
    QuietReports(const QuietReports&) = delete;
    QuietReports& operator=(const QuietReports&) = delete;
};

}  // namespace vt
