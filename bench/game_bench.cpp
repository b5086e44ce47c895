// Cost of a whole game step in a shipped room, as the room fills up.
//
// butcher_3 is played with every start-up controller present (camera,
// player, music, pause, timer, trophies, touch overlay), at its own size,
// then with 5,000 extra walls far from the player and with 500 extra enemies
// far off-screen. The player stands still. Walls are scenery: the step never
// visits them, so the second figure should match the first. The enemies run
// their own handlers, so the third grows with them by design.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/assets.h"
#include "engine/world.h"
#include "platform/platform.h"
#include "touch/touch_overlay.h"
#include "world/flow.h"
#include "world/runstate.h"

namespace vt {
namespace {

enum Extra : std::int64_t { kPlain = 0, kFarWalls = 1, kFarEnemies = 2 };

struct Game {
    Assets assets;
    std::unique_ptr<platform::Platform> platform;
    std::unique_ptr<World> world;
    std::filesystem::path data_dir;

    explicit Game(std::int64_t extra) {
        new_run();
        data_dir = std::filesystem::temp_directory_path() / "vantorra-bench-settings";
        std::filesystem::create_directories(data_dir);
        run().data_dir = data_dir.string();
        set_touch_controls_forced(true);
        assets.load_manifest(VT_SOURCE_DATA_DIR);
        platform::PlatformOptions opts;
        opts.headless = true;
        platform = platform::make_headless_platform(opts);
        world = std::make_unique<World>(*platform, assets);
        world->make_current();
        world->rng().reseed(1);

        RoomData room = load_tiled_map(std::string(VT_SOURCE_DATA_DIR) + "/rooms/butcher_3.tmj");
        int id = 100000;
        auto put = [&](const char* kind, double x, double y, double w, double h) {
            room.placements.push_back(placed_object(kind, id++, x, y, w, h));
        };
        // The player starts near x 140; the view is 960 wide.
        if (extra == kFarWalls) {
            for (int i = 0; i < 5000; ++i)
                put("wall", 2200 + (i % 40) * 16, 80 + (i / 40) * 4, 16, 4);
        }
        if (extra == kFarEnemies) {
            for (int i = 0; i < 500; ++i) put("forknight", 2100 + (i % 100) * 7, 560, 0, 0);
        }
        world->add_room(std::move(room));
        install_room_code(*world);
        world->start("butcher_3", [] { create_controllers(); });
        // Past the room's entry: the fade, the first camera moves.
        for (int i = 0; i < 120; ++i) {
            platform->input().begin_step();
            world->step();
        }
    }
    ~Game() {
        world.reset();
        set_touch_controls_forced(false);
        std::error_code ec;
        std::filesystem::remove_all(data_dir, ec);
    }
};

const char* label(std::int64_t extra) {
    switch (extra) {
        case kFarWalls: return "+5000 far walls";
        case kFarEnemies: return "+500 far enemies";
        default: return "as shipped";
    }
}

// A whole step: handlers, collisions and drawing.
void BM_Butcher3Step(benchmark::State& state) {
    Game g(state.range(0));
    state.SetLabel(label(state.range(0)));
    for (auto _ : state) {
        g.platform->input().begin_step();
        g.world->step();
    }
}
BENCHMARK(BM_Butcher3Step)->Arg(kPlain)->Arg(kFarWalls)->Arg(kFarEnemies);

// The same step without drawing.
void BM_Butcher3Logic(benchmark::State& state) {
    Game g(state.range(0));
    state.SetLabel(label(state.range(0)));
    for (auto _ : state) {
        g.platform->input().begin_step();
        g.world->run_logic();
    }
}
BENCHMARK(BM_Butcher3Logic)->Arg(kPlain)->Arg(kFarWalls)->Arg(kFarEnemies);

}  // namespace
}  // namespace vt
