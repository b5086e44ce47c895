// Per-step timings of the windowed game, for the windowed benchmark.
//
// With VANTORRA_FRAME_LOG=FILE in the environment, every step the window runs
// is recorded: when it began, how long its work took until the loop went
// idle or the next step began, the resident size, the process's CPU time
// and when its picture reached the window: the gaps between those are what
// a player sees, however short each step's work.
// The lines are kept in memory and written a minute's worth at a time, in
// the idle moment after a step, so the log costs a frame next to nothing and
// an hour of it does not grow the resident size it measures.
#pragma once

#include <cstdint>
#include <cstdio>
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
        double present_ms = -1;  // when its frame was presented; -1: none
    };

    // Opens the log the environment asks for, or returns null.
    static std::unique_ptr<FrameLog> from_environment();
    explicit FrameLog(std::string path);
    ~FrameLog();  // writes what is left

    void step_begins();  // a new step starts now (ends any open one)
    void idle();         // the open step, if any, has finished its work
    void presented();    // the open step's frame has just been presented
    // The steps not yet written out.
    const std::vector<Step>& steps() const { return steps_; }
    // Writes the lines gathered so far; false when the file cannot be written.
    bool write();

private:
    double now_ms() const;

    std::string path_;
    std::int64_t t0_ns_ = 0;
    std::int64_t unix_t0_ms_ = 0;
    bool open_ = false;
    std::vector<Step> steps_;
    std::FILE* file_ = nullptr;
    bool failed_ = false;
    std::size_t written_ = 0;  // steps already in the file
};

}  // namespace vt::platform
