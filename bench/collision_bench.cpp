// Cost of collision resolution, and of a whole step, as far-away solids grow.
//
// A body walks and falls near the room's corner while 50 or 5,000 walls stand
// far from it. Solids are kept in a spatial grid, so neither number should
// grow with the far walls beyond the step's own walk over every entity.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/assets.h"
#include "engine/world.h"
#include "physics/collision.h"
#include "platform/platform.h"
#include "world/runstate.h"

namespace vt {
namespace {

constexpr int kFloor = 320;
constexpr int kFeet = 50;  // the mask's bottom row is y + 49

// Walks right along a floor with a step and a slope, and starts over.
class BenchBody : public Body {
public:
    void on_step() override {
        hsp = 6;
        collide_player(*this);
        if (x > 900) {
            x = 100;
            y = kFloor - kFeet - 20;
        }
    }
};

KindDef<BenchBody> benchbody_kind{KindRef::named("benchbody"), {.mask = "spr_benchbody"}};

struct Scene {
    Assets assets;
    std::unique_ptr<platform::Platform> platform;
    std::unique_ptr<World> world;
    BenchBody* body = nullptr;

    explicit Scene(int far_walls) {
        new_run();
        assets.load_manifest(VT_SOURCE_DATA_DIR);
        Sprite mask;
        mask.name = "spr_benchbody";
        mask.width = 100;
        mask.height = 100;
        mask.xorigin = 50;
        mask.yorigin = 50;
        mask.bbox = {36, 36, 63, 99};
        assets.put_sprite(mask);

        platform::PlatformOptions opts;
        opts.headless = true;
        platform = platform::make_headless_platform(opts);
        world = std::make_unique<World>(*platform, assets);
        world->make_current();

        RoomData r;
        r.name = "bench";
        r.width = 32000;
        r.height = 8000;
        int id = 1;
        auto put = [&](const char* kind, double x, double y, double w, double h, bool flip) {
            Placement p = placed_object(kind, id++, x, y, w, h);
            if (flip) p.xscale = -1;
            r.placements.push_back(p);
        };
        put("wall", 0, kFloor, 1024, 32, false);       // the floor
        put("wall", 300, kFloor - 4, 96, 4, false);    // a 4 px step
        put("slope", 500, kFloor - 32, 64, 32, false); // up a slope...
        put("wall", 564, kFloor - 32, 96, 32, false);
        put("slope", 660, kFloor - 32, 64, 32, true);  // ...and down the other side
        put("platform", 760, kFloor - 80, 128, 16, false);
        for (int i = 0; i < far_walls; ++i) {
            const int col = i % 200, row = i / 200;
            put("wall", 4000 + col * 128, 2000 + row * 128, 32, 32, false);
        }
        put("benchbody", 100, kFloor - kFeet - 20, 0, 0, false);
        world->add_room(r);
        world->start("bench", nullptr);
        body = world->find_as<BenchBody>(KindRef::named("benchbody"));
    }
};

// One resolution step of a body that walks into the step while landing.
void BM_CollidePlayer(benchmark::State& state) {
    Scene s(static_cast<int>(state.range(0)));
    BenchBody& b = *s.body;
    for (auto _ : state) {
        b.x = 280;
        b.y = kFloor - kFeet - 6;
        b.hsp = 6;
        b.vsp = 8;
        collide_player(b);
        benchmark::DoNotOptimize(b.y);
    }
}
BENCHMARK(BM_CollidePlayer)->Arg(50)->Arg(5000);

// One resolution step climbing the slope.
void BM_CollidePlayerOnSlope(benchmark::State& state) {
    Scene s(static_cast<int>(state.range(0)));
    BenchBody& b = *s.body;
    for (auto _ : state) {
        b.x = 510;
        b.y = kFloor - kFeet - 12;
        b.hsp = 6;
        b.vsp = 1;
        collide_player(b);
        benchmark::DoNotOptimize(b.y);
    }
}
BENCHMARK(BM_CollidePlayerOnSlope)->Arg(50)->Arg(5000);

// A whole step (handlers, collisions, drawing) with the body walking about.
void BM_WorldStep(benchmark::State& state) {
    Scene s(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        s.platform->input().begin_step();
        s.world->step();
    }
}
BENCHMARK(BM_WorldStep)->Arg(50)->Arg(5000);

// The same without drawing.
void BM_WorldLogic(benchmark::State& state) {
    Scene s(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        s.platform->input().begin_step();
        s.world->run_logic();
    }
}
BENCHMARK(BM_WorldLogic)->Arg(50)->Arg(5000);

}  // namespace
}  // namespace vt

BENCHMARK_MAIN();
