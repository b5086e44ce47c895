// The software renderer drawing one whole frame of the game, as the window
// does on a machine without a GPU: butcher_3 in play and the title screen.
// Needs a video driver; SDL's dummy driver will do (make bench sets it).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/assets.h"
#include "engine/room.h"
#include "engine/world.h"
#include "platform/platform.h"
#include "world/flow.h"
#include "world/runstate.h"

namespace vt {
namespace {

namespace fs = std::filesystem;

struct GameScene {
    std::unique_ptr<platform::Platform> platform;
    Assets assets;
    std::unique_ptr<World> world;

    // The room entered as the game would, then `settle` steps to let the
    // camera, the fades and the first pictures arrive.
    bool open(const std::string& room, int settle) {
        new_run();
        platform = platform::make_sdl_platform({.software_renderer = true});
        if (!platform) return false;
        assets.set_prefetch(true);
        assets.load(VT_SOURCE_DATA_DIR, &platform->renderer(), &platform->audio());
        world = std::make_unique<World>(*platform, assets);
        for (const auto& e : fs::directory_iterator(fs::path(VT_SOURCE_DATA_DIR) / "rooms"))
            if (e.path().extension() == ".tmj") world->add_room(load_tiled_map(e.path().string()));
        install_room_code(*world);
        world->start(room, [] { create_controllers(); });
        for (int i = 0; i < settle; ++i) {
            platform->input().begin_step();
            world->step();
        }
        assets.finish_prefetch();
        world->render();
        return true;
    }
};

void draw_frame(benchmark::State& state, const char* room, int settle) {
    GameScene g;
    if (!g.open(room, settle)) {
        state.SkipWithError("no window: set SDL_VIDEODRIVER=dummy");
        return;
    }
    for (auto _ : state) g.world->render();
    // Share of the canvas the frame lit: shows that a real picture was drawn.
    platform::Image img;
    if (g.platform->renderer().read_canvas(img)) {
        std::size_t lit = 0;
        for (std::size_t i = 0; i + 3 < img.rgba.size(); i += 4)
            lit += img.rgba[i] > 8 || img.rgba[i + 1] > 8 || img.rgba[i + 2] > 8;
        state.counters["lit"] = double(lit) / double(img.rgba.size() / 4);
    }
}

void BM_DrawButcher3(benchmark::State& state) { draw_frame(state, "butcher_3", 120); }
void BM_DrawTitle(benchmark::State& state) { draw_frame(state, "Titlescreen", 240); }

BENCHMARK(BM_DrawButcher3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawTitle)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vt
