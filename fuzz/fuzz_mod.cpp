// A whole mod at once: a manifest, the picture it names and a map, laid in
// a scratch data folder and read by the game's own loaders, then the room
// entered and two frames drawn into a real canvas. Anything but the
// loaders' own refusals (AssetError, MapError) is a crash.
//
// Input: two bytes of manifest length and two of picture length (little
// end first), the manifest, the picture, and the rest is the map.
#include <filesystem>
#include <memory>

#include "engine/assets.h"
#include "engine/diagnostics.h"
#include "engine/entity.h"
#include "engine/room.h"
#include "engine/world.h"
#include "fuzz_common.h"
#include "platform/platform.h"
#include "world/rooms.h"
#include "world/runstate.h"

namespace fs = std::filesystem;

namespace {
std::unique_ptr<vt::platform::Platform> g_platform;
std::string g_dir;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    vt::new_run();
    g_dir = (fs::path(vt::fuzz::scratch_dir()) / "mod").string();
    std::error_code ec;
    fs::create_directories(fs::path(g_dir) / "manifest", ec);
    fs::create_directories(fs::path(g_dir) / "rooms", ec);
    vt::run().data_dir = g_dir;
    vt::platform::PlatformOptions opts;
    opts.headless = true;
    opts.headless_canvas = true;
    g_platform = vt::platform::make_headless_platform(opts);
    vt::KindRegistry::get().finalize();
    static vt::QuietReports quiet;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) return 0;
    const size_t mlen = std::min<size_t>(data[0] | (data[1] << 8), size - 4);
    const size_t plen = std::min<size_t>(data[2] | (data[3] << 8), size - 4 - mlen);
    const uint8_t* manifest = data + 4;
    const uint8_t* picture = manifest + mlen;
    const uint8_t* map = picture + plen;
    const size_t map_len = size - 4 - mlen - plen;
    vt::fuzz::put_file(g_dir + "/manifest/zz_mod.json", manifest, mlen);
    vt::fuzz::put_file(g_dir + "/p.png", picture, plen);
    vt::take_reports();

    vt::Assets assets;
    try {
        assets.load(g_dir, &g_platform->renderer(), nullptr);
    } catch (const vt::AssetError&) {
        return 0;
    }
    vt::RoomData room;
    try {
        room = vt::parse_tiled_map(vt::fuzz::text_of(map, map_len), g_dir + "/rooms/mod.tmj");
    } catch (const vt::MapError&) {
        return 0;
    }
    std::vector<vt::RoomData> rooms{room};
    vt::check_room_links(rooms);
    vt::World w(*g_platform, assets);
    const std::string name = rooms[0].name;
    w.add_room(std::move(rooms[0]));
    w.start(name, nullptr);
    for (int i = 0; i < 2; ++i) {
        w.step();
        g_platform->clock().on_step();
    }
    vt::take_reports();
    return 0;
}
