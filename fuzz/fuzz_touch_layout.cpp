// The touch layout file: whatever "touch.ini" holds, the overlay creates its
// keys, follows fingers, draws into a real canvas and saves the layout again.
#include <filesystem>
#include <memory>

#include "engine/assets.h"
#include "engine/room.h"
#include "engine/world.h"
#include "fuzz_common.h"
#include "platform/platform.h"
#include "touch/touch_overlay.h"
#include "world/runstate.h"

namespace fs = std::filesystem;

namespace {

std::unique_ptr<vt::platform::Platform> g_platform;
vt::Assets g_assets;
std::unique_ptr<vt::World> g_world;

void step(const vt::TouchOverlay& ov, int n) {
    vt::platform::InputState& in = g_platform->input();
    in.begin_step();
    in.release_all_keys();
    // One finger on the jump button, one on the joystick, one off to the side.
    in.set_pointer(0, n % 2 == 0, ov.zx.v + 1, ov.zy.v + 1);
    in.set_pointer(1, true, ov.joy_posx.v + 10 * n, ov.joy_posy.v + 10);
    in.set_pointer(2, n == 1, 480, 270);
    g_world->step();
    g_platform->clock().on_step();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    vt::new_run();
    vt::run().data_dir = (fs::path(vt::fuzz::scratch_dir()) / "touch").string();
    std::error_code ec;
    fs::create_directories(vt::run().data_dir, ec);
    vt::set_touch_controls_forced(true);
    vt::platform::PlatformOptions opts;
    opts.headless = true;
    opts.headless_canvas = true;
    g_platform = vt::platform::make_headless_platform(opts);
    g_assets.load(VT_SOURCE_DATA_DIR, &g_platform->renderer(), nullptr);
    g_world = std::make_unique<vt::World>(*g_platform, g_assets);
    vt::RoomData room;
    room.name = "fuzzroom";
    g_world->add_room(room);
    g_world->start("fuzzroom", nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vt::fuzz::put_file(vt::touch_ini_path(), data, size);
    auto* ov = g_world->spawn_as<vt::TouchOverlay>(vt::kTouchOverlay, 0, 0, -999);
    if (!ov) vt::fuzz::broken("no overlay");
    ov->add_touch_keys();
    for (int n = 0; n < 3; ++n) step(*ov, n);
    ov->save_layout();
    g_world->remove(ov);
    g_world->step();
    return 0;
}
