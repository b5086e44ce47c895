/*
 * Gathers step timings in memory and writes them as a text table when the log is destroyed.
 * step_begins appends an entry and idle completes it; open_ marks an entry still waiting for that,
 * so each is completed once.
 */
#include "platform/frame_log.h"

#include "platform/memory.h"

#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>

namespace vt::platform {

namespace {
std::int64_t steady_ns() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
}  // namespace

std::unique_ptr<FrameLog> FrameLog::from_environment() {
    const char* path = std::getenv("VANTORRA_FRAME_LOG");
    if (!path || !*path) return nullptr;
    return std::make_unique<FrameLog>(path);
}

FrameLog::FrameLog(std::string path) : path_(std::move(path)) {
    t0_ns_ = steady_ns();
    // The wall clock is read once, beside the steady one; adding a step's start_ms to it gives
    // that step's time of day.
    unix_t0_ms_ = std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::system_clock::now().time_since_epoch())
                      .count();
    // An hour of steps without a reallocation inside a measured frame.
    steps_.reserve(60 * 60 * 60);
}

FrameLog::~FrameLog() {
    // Completes a step still open, which would otherwise be written with zero times.
    idle();
    if (!write()) std::fprintf(stderr, "frame log: cannot write '%s'\n", path_.c_str());
}

double FrameLog::now_ms() const { return double(steady_ns() - t0_ns_) / 1e6; }

void FrameLog::step_begins() {
    idle();
    Step s;
    s.start_ms = now_ms();
    steps_.push_back(s);
    open_ = true;
}

void FrameLog::idle() {
    // After idle has closed a step, the call from the next step_begins stops here, so waiting
    // between steps is not counted as work.
    if (!open_) return;
    open_ = false;
    Step& s = steps_.back();
    s.work_ms = now_ms() - s.start_ms;
    s.cpu_ms = cpu_time_ms();
    s.rss = resident_bytes();
}

bool FrameLog::write() const {
    std::FILE* f = std::fopen(path_.c_str(), "w");
    if (!f) return false;
    std::fprintf(f, "# opened_unix_ms %" PRId64 "\n", unix_t0_ms_);
    std::fprintf(f, "# step start_ms work_ms cpu_ms rss_kib\n");
    for (std::size_t i = 0; i < steps_.size(); ++i) {
        const Step& s = steps_[i];
        std::fprintf(f, "%zu %.3f %.3f %.3f %" PRId64 "\n", i, s.start_ms, s.work_ms, s.cpu_ms,
                     s.rss / 1024);
    }
    // Buffered lines may reach the disk only now, so a full disk can first show in this result.
    return std::fclose(f) == 0;
}

}  // namespace vt::platform
