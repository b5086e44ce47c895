#include "engine/diagnostics.h"

#include <cstdio>
#include <mutex>

namespace vt {

namespace {
std::mutex g_mutex;
std::vector<Fault> g_kept;
int g_quiet = 0;
// A file that reports the same fault over and over (every frame of a
// broken picture) must not flood the list.
constexpr std::size_t kMaxKept = 4096;
}  // namespace

void report(Fault d) {
    std::lock_guard<std::mutex> lk(g_mutex);
    if (!g_quiet) std::fprintf(stderr, "vantorra: %s\n", d.line().c_str());
    if (g_kept.size() < kMaxKept) g_kept.push_back(std::move(d));
}

std::vector<Fault> take_reports() {
    std::lock_guard<std::mutex> lk(g_mutex);
    std::vector<Fault> out;
    out.swap(g_kept);
    return out;
}

QuietReports::QuietReports() {
    std::lock_guard<std::mutex> lk(g_mutex);
    ++g_quiet;
}

QuietReports::~QuietReports() {
    std::lock_guard<std::mutex> lk(g_mutex);
    --g_quiet;
}

}  // namespace vt
