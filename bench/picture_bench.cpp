// Every picture the game ships, read row by row as start-up measures them
// and the prefetcher decodes them: the files are read into memory first, so
// only the decoding is timed.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/png_rows.h"
#include "platform/files.h"

namespace vt {
namespace {

// Holds the encoded files in memory, then decodes the whole set once per benchmark iteration
// through two callbacks that share the current picture's width. The pixel count accumulates over
// all iterations to give a rate, while the checksum restarts at zero in each.
std::vector<std::string> shipped_pictures() {
    namespace fs = std::filesystem;
    std::vector<std::string> out;
    std::error_code ec;
    // With the error_code overloads, a missing or unreadable folder ends the walk instead of
    // throwing, leaving whatever was collected so far.
    for (auto it = fs::recursive_directory_iterator(fs::path(VT_SOURCE_DATA_DIR), ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (it->path().extension() != ".png") continue;
        std::string file;
        if (platform::read_file(it->path().string(), file)) out.push_back(std::move(file));
    }
    return out;
}

void BM_ShippedPicturesRowByRow(benchmark::State& state) {
    const std::vector<std::string> files = shipped_pictures();
    if (files.empty()) {
        state.SkipWithError("no pictures in the data folder");
        return;
    }
    std::int64_t pixels = 0;
    for (auto _ : state) {
        std::uint32_t sum = 0;
        for (const std::string& f : files) {
            int width = 0;
            const bool ok = read_picture_rows(
                reinterpret_cast<const std::uint8_t*>(f.data()), f.size(),
                [&](int w, int) {
                    // The row callback gets no width, so it must be saved here before the first
                    // row arrives.
                    width = w;
                    return true;
                },
                [&](int, const std::uint8_t* rgba) {
                    // Adds the alpha of the row's first and last pixels, bytes 3 and 31 when the
                    // width is 8, so the checksum depends on decoded data.
                    sum += rgba[3] + rgba[static_cast<std::size_t>(width) * 4 - 1];
                    pixels += width;
                });
            if (!ok) state.SkipWithError("a shipped picture did not read");
        }
        benchmark::DoNotOptimize(sum);
    }
    state.counters["pictures"] = static_cast<double>(files.size());
    state.counters["pixels/s"] = benchmark::Counter(static_cast<double>(pixels), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ShippedPicturesRowByRow)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vt
