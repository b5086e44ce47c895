/*
 * Keeps one entry of timings per step and writes finished entries out as text lines. step_begins
 * opens an entry, presented stamps it while it is open, and idle closes it with its work time, CPU
 * time and resident size. Closed entries wait in steps_ until write moves them to the file, which
 * the first write opens.
 */
#include "platform/frame_log.h"

#include "platform/memory.h"

#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>

namespace vt::platform {

namespace {
// A minute of steps: written out together, never reallocated in between.
constexpr std::size_t kStepsHeld = 60 * 60;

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
    // Wall-clock time of the same moment as t0_ns_, for the file's header; the steps themselves
    // are timed on the steady clock, which clock changes do not move.
    unix_t0_ms_ = std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::system_clock::now().time_since_epoch())
                      .count();
    steps_.reserve(kStepsHeld);
}

FrameLog::~FrameLog() {
    // Closes the open step first, since write leaves an open one out.
    idle();
    if (!write()) std::fprintf(stderr, "frame log: cannot write '%s'\n", path_.c_str());
    if (file_) std::fclose(file_);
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
    if (!open_) return;
    open_ = false;
    Step& s = steps_.back();
    s.work_ms = now_ms() - s.start_ms;
    s.cpu_ms = cpu_time_ms();
    s.rss = resident_bytes();
    // Measured already: the writing falls in the step's idle time.
    if (steps_.size() >= kStepsHeld) write();
}

void FrameLog::presented() {
    if (open_) steps_.back().present_ms = now_ms();
}

bool FrameLog::write() {
    if (failed_) return false;
    if (!file_) {
        file_ = std::fopen(path_.c_str(), "w");
        if (!file_) {
            // One failure is final: later calls return at once without another try.
            failed_ = true;
            return false;
        }
        std::fprintf(file_, "# opened_unix_ms %" PRId64 "\n", unix_t0_ms_);
        std::fprintf(file_, "# step start_ms work_ms cpu_ms rss_kib present_ms\n");
    }
    // The step still open stays until its work is measured.
    const std::size_t done = open_ ? steps_.size() - 1 : steps_.size();
    for (std::size_t i = 0; i < done; ++i) {
        const Step& s = steps_[i];
        std::fprintf(file_, "%zu %.3f %.3f %.3f %" PRId64 " %.3f\n", written_ + i, s.start_ms, s.work_ms, s.cpu_ms,
                     s.rss / 1024, s.present_ms);
    }
    // Step numbers run on across batches: after a first batch of 3600, the next one's i = 0 is
    // printed as 3600.
    written_ += done;
    steps_.erase(steps_.begin(), steps_.begin() + static_cast<std::ptrdiff_t>(done));
    if (std::fflush(file_) != 0 || std::ferror(file_)) failed_ = true;
    return !failed_;
}

}  // namespace vt::platform
