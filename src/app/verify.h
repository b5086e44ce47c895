// `--verify FILE`: replays a run file's journal headless, from the same
// first room, door, seed and bindings, and says whether the replay finishes
// the route in the time the file records.
#pragma once

#include <cstdio>
#include <string>

#include "app/runfile.h"

namespace vt {

class Speedrun;

class VerifyJob {
public:
    VerifyJob() = default;
    ~VerifyJob();
    VerifyJob(const VerifyJob&) = delete;
    VerifyJob& operator=(const VerifyJob&) = delete;

    // Reads the file and sets up a fresh data folder holding the run's
    // bindings, so nothing of the player's own folder takes part.
    bool prepare(const std::string& path, std::string& error);
    const RunRecord& record() const { return *bests_.best; }
    const std::string& data_dir() const { return data_dir_; }

    // Prints route, build, splits, both times and the verdict to `out`;
    // writes the splits file to `lss_path` when given. Returns the exit
    // code: 0 only when the replay finished the route in the recorded time.
    int report(const Speedrun& replay, const std::string& lss_path, std::FILE* out) const;

private:
    std::string path_;
    Route route_ = Route::tutorial;
    RouteBests bests_;
    std::string data_dir_;
};

}  // namespace vt
