// The yardstick for the windowed benchmark: the least a 2D game on SDL's
// software renderer can do. Every frame it clears a 960 x 540 window, fills
// 500 rectangles and copies 300 textured 32 x 32 quads (half of them blended),
// then sleeps to hold 60 frames a second. Run beside the game on the same
// machine, its figures turn the game's into ratios.
//
// usage: vantorra_trivial_window FRAMES LOG_FILE
// The log has the game's frame log format (see platform/frame_log.h).
#include <SDL.h>

#include <chrono>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>
#ifdef __linux__
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace {

// Draws a set number of frames into one window, keeping a Step for each in memory, and writes the
// log only after SDL has shut down, so that no file writing falls inside the timed loop. main
// samples cpu_ms and resident_kib once a frame, right after the present; both read Linux process
// counters and give 0 on other systems. Logged times count from t0, taken before SDL starts, with
// the wall clock read beside it so that they can be placed in real time.
std::int64_t resident_kib() {
#ifdef __linux__
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    std::int64_t size = 0, resident = 0;
    const int n = std::fscanf(f, "%" SCNd64 " %" SCNd64, &size, &resident);
    std::fclose(f);
    // The kernel counts statm in pages: with 4096-byte pages, 2500 resident pages give 2500 * 4096
    // / 1024 = 10000 KiB.
    return n == 2 ? resident * static_cast<std::int64_t>(sysconf(_SC_PAGESIZE)) / 1024 : 0;
#else
    return 0;
#endif
}

double cpu_ms() {
#ifdef __linux__
    rusage u{};
    if (getrusage(RUSAGE_SELF, &u) != 0) return 0;
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1000.0 +
           double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1000.0;
#else
    return 0;
#endif
}

// cpu_ms is the running total of user and system time since the process began, so one frame's
// share is the difference between two rows. work_ms covers that frame alone.
struct Step {
    double start_ms, work_ms, cpu_ms;
    std::int64_t rss_kib;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s FRAMES LOG_FILE\n", argv[0]);
        return 2;
    }
    const std::int64_t frames = std::strtoll(argv[1], nullptr, 10);
    using clock = std::chrono::steady_clock;
    const auto t0 = clock::now();
    const std::int64_t unix_t0 = std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::system_clock::now().time_since_epoch())
                                     .count();
    auto ms_since = [&](clock::time_point t) {
        return std::chrono::duration<double, std::milli>(t - t0).count();
    };

    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "video: %s\n", SDL_GetError());
        return 1;
    }
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Window* w = SDL_CreateWindow("trivial", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     960, 540, 0);
    SDL_Renderer* r = w ? SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    if (!r) {
        std::fprintf(stderr, "renderer: %s\n", SDL_GetError());
        return 1;
    }
    std::vector<Uint32> px(32 * 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const bool edge = x < 2 || y < 2 || x > 29 || y > 29;
            // Half-transparent white on the rim, opaque inside, so blended and plain copies differ
            // at the rim. Inside, x = 10, y = 4 gives 0xFF502040; x stops at 29, so x * 8 is at
            // most 232 and never spills into the next channel.
            px[std::size_t(y * 32 + x)] = edge ? 0x80FFFFFFu : 0xFF000000u | Uint32(x * 8 << 16 | y * 8 << 8 | 0x40);
        }
    SDL_Texture* tex = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 32, 32);
    SDL_UpdateTexture(tex, nullptr, px.data(), 32 * 4);

    std::vector<Step> log;
    // Reserved up front so that push_back does not reallocate during a measured frame. Text that
    // is no number parses as 0, which leaves the loop unentered and the log with its header only.
    log.reserve(std::size_t(frames > 0 ? frames : 0));
    const double step_ms = 1000.0 / 60.0;
    double next = 0;
    for (std::int64_t f = 0; f < frames; ++f) {
        const auto start = clock::now();
        SDL_Event e;
        bool quit = false;
        while (SDL_PollEvent(&e)) quit = quit || e.type == SDL_QUIT;
        if (quit) break;
        SDL_SetRenderDrawColor(r, 20, 20, 30, 255);
        SDL_RenderClear(r);
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
        for (int i = 0; i < 500; ++i) {
            // Positions depend on f and i alone, so each run draws the same pictures. Frame 100, i
            // = 20 gives (300 + 740) % 900 = 140. The largest x plus width is 899 + 39, inside the
            // 960 of the window.
            const int k = int((f * 3 + i * 37) % 900);
            SDL_SetRenderDrawColor(r, Uint8(i * 7), Uint8(i * 13), Uint8(i * 29), 160);
            const SDL_Rect rc{k, (i * 53) % 500, 24 + i % 16, 12 + i % 20};
            SDL_RenderFillRect(r, &rc);
        }
        for (int i = 0; i < 300; ++i) {
            SDL_SetTextureBlendMode(tex, i % 2 ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
            const SDL_Rect dst{int((f * 2 + i * 41) % 930), (i * 31) % 510, 32, 32};
            SDL_RenderCopy(r, tex, nullptr, &dst);
        }
        SDL_RenderPresent(r);
        const auto done = clock::now();
        log.push_back({ms_since(start), ms_since(done) - ms_since(start), cpu_ms(), resident_kib()});
        // The deadline advances from the ideal schedule, not from when the frame ended, so small
        // oversleeps do not add up. After a late frame the next ones run without waiting until
        // they catch up.
        next += step_ms;
        const double wait = next - ms_since(clock::now());
        // Sleeps short of the deadline because SDL_Delay may overrun: a wait of 10.4 ms sleeps 9,
        // and the loop below yields through the rest. That spinning counts towards the next row's
        // cpu_ms.
        if (wait > 1.5) SDL_Delay(Uint32(wait - 1));
        while (ms_since(clock::now()) < next) SDL_Delay(0);
    }
    SDL_DestroyTexture(tex);
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(w);
    SDL_Quit();

    std::FILE* out = std::fopen(argv[2], "w");
    if (!out) return 1;
    std::fprintf(out, "# opened_unix_ms %" PRId64 "\n# step start_ms work_ms cpu_ms rss_kib\n", unix_t0);
    for (std::size_t i = 0; i < log.size(); ++i)
        std::fprintf(out, "%zu %.3f %.3f %.3f %" PRId64 "\n", i, log[i].start_ms, log[i].work_ms,
                     log[i].cpu_ms, log[i].rss_kib);
    // Buffered rows may reach the disk only at fclose, so its result decides the exit code.
    return std::fclose(out) == 0 ? 0 : 1;
}
