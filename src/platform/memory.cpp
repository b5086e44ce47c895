#include "platform/memory.h"

#include <cinttypes>
#include <cstdio>
#include <ctime>
#if defined(__linux__) || defined(__APPLE__)
#include <sys/resource.h>
#include <unistd.h>
#endif
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace vt::platform {

std::int64_t resident_bytes() {
#ifdef __linux__
    // The second field of statm is the resident size in pages.
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    std::int64_t size = 0, resident = 0;
    const int n = std::fscanf(f, "%" SCNd64 " %" SCNd64, &size, &resident);
    std::fclose(f);
    if (n != 2) return 0;
    return resident * static_cast<std::int64_t>(sysconf(_SC_PAGESIZE));
#else
    return 0;
#endif
}

double cpu_time_ms() {
#if defined(__linux__) || defined(__APPLE__)
    rusage u{};
    if (getrusage(RUSAGE_SELF, &u) != 0) return 0;
    auto ms = [](const timeval& t) { return double(t.tv_sec) * 1000.0 + double(t.tv_usec) / 1000.0; };
    return ms(u.ru_utime) + ms(u.ru_stime);
#else
    return double(std::clock()) * 1000.0 / CLOCKS_PER_SEC;
#endif
}

void trim_heap() {
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

void keep_heap_small() {
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    // The game's few threads need no heap of their own each.
    mallopt(M_ARENA_MAX, 2);
#endif
}

}  // namespace vt::platform
