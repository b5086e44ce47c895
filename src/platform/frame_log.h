// Per-step timings of the windowed game, for the windowed benchmark.
//
// With VANTORRA_FRAME_LOG=FILE in the environment, every step the window runs
// is recorded: when it began, how long its work took until the loop went
// idle or the next step began, the resident size and the process's CPU time.
// The lines are kept in memory and written when the window closes, so the
// log itself costs a frame next to nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vt::platform {

class FrameLog {
public:
    struct Step {
        double start_ms = 0;  // since the log was opened
        double work_ms = 0;   // until idle or the next step
        double cpu_ms = 0;    // process CPU time at the end of the step
        std::int64_t rss = 0;
    };

    // Opens the log the environment asks for, or returns null.
    static std::unique_ptr<FrameLog> from_environment();
    explicit FrameLog(std::string path);
    ~FrameLog();  // writes the file

    void step_begins();  // a new step starts now (ends any open one)
    void idle();         // the open step, if any, has finished its work
    const std::vector<Step>& steps() const { return steps_; }
    // Writes the lines gathered so far; false when the file cannot be written.
    bool write() const;

private:
    double now_ms() const;

    std::string path_;
    std::int64_t t0_ns_ = 0;
    std::int64_t unix_t0_ms_ = 0;
    bool open_ = false;
    std::vector<Step> steps_;
};

}  // namespace vt::platform
