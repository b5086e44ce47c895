// Cost of a speedrun file the size of a whole butcher run (about 9,000 steps
// of ghost): encoding it, as the writer does beside the game, and reading it
// back, as the start-up does.
#include <benchmark/benchmark.h>

#include <string>

#include "app/runfile.h"

namespace vt {
namespace {

RouteBests whole_run(int steps) {
    RouteBests b;
    RunRecord r;
    r.route = Route::butcher;
    r.build = build_name();
    r.origin = {"butcher_1", "", 1, {{"KeyPress/Jump", 90}}};
    for (int i = 0; i < steps / 40; ++i) r.journal += "40 k39+k88\n";
    r.journal_steps = steps;
    for (int i = 1; i <= 12; ++i) r.splits.push_back({"butcher_" + std::to_string(i), i * steps / 12});
    r.ghost.rooms = {"butcher_1"};
    r.ghost.sprites = {"spr_player_idle", "spr_player_move"};
    for (int i = 0; i < steps; ++i)
        r.ghost.frames.push_back({i * 24, 1848, 0, std::uint16_t(i % 2), std::int16_t(i % 8), 1});
    b.best = std::move(r);
    b.attempts = 20;
    return b;
}

void BM_EncodeRunFile(benchmark::State& state) {
    const RouteBests b = whole_run(9000);
    for (auto _ : state) benchmark::DoNotOptimize(bests_to_json(Route::butcher, b));
}
BENCHMARK(BM_EncodeRunFile)->Unit(benchmark::kMillisecond);

void BM_ReadRunFile(benchmark::State& state) {
    const std::string text = bests_to_json(Route::butcher, whole_run(9000));
    for (auto _ : state) {
        Route r;
        RouteBests b;
        std::string error;
        benchmark::DoNotOptimize(bests_from_json(text, r, b, error));
    }
    state.counters["bytes"] = double(text.size());
}
BENCHMARK(BM_ReadRunFile)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vt
