// One manifest file in a data folder that holds a small picture (p.png) and a
// short sound (s.wav): load_manifest and then load (no renderer, no audio)
// either take it or throw AssetError naming the problem.
#include <filesystem>

#include "engine/assets.h"
#include "fuzz_common.h"

namespace fs = std::filesystem;

static std::string g_file;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const fs::path dir = fs::path(vt::fuzz::scratch_dir()) / "manifest";
    std::error_code ec;
    fs::create_directories(dir, ec);
    g_file = (dir / "x.json").string();
    // 8x4, the right half transparent, every 2x2 block one colour.
    vt::platform::Image img;
    img.w = 8;
    img.h = 4;
    img.rgba.assign(8 * 4 * 4, 0);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            uint8_t* px = &img.rgba[static_cast<size_t>(y * 8 + x) * 4];
            px[0] = static_cast<uint8_t>(x / 2 * 100);
            px[3] = 255;
        }
    if (!vt::save_png((fs::path(vt::fuzz::scratch_dir()) / "p.png").string(), img)) std::abort();
    static const uint8_t wav[] = {'R', 'I', 'F', 'F', 40, 0, 0, 0, 'W', 'A', 'V', 'E',
                                  'f', 'm', 't', ' ', 16, 0, 0, 0, 1, 0, 1, 0,
                                  0x44, 0xAC, 0, 0, 0x88, 0x58, 1, 0, 2, 0, 16, 0,
                                  'd', 'a', 't', 'a', 4, 0, 0, 0, 1, 0, 2, 0};
    vt::fuzz::put_file((fs::path(vt::fuzz::scratch_dir()) / "s.wav").string(), wav, sizeof wav);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vt::fuzz::put_file(g_file, data, size);
    vt::Assets a;
    try {
        a.load_manifest(vt::fuzz::scratch_dir());
    } catch (const vt::AssetError&) {
        return 0;
    }
    for (const auto& [name, s] : a.sprites()) {
        if (s.width < 1 || s.height < 1 || s.frames < 1) vt::fuzz::broken("sprite without size");
        if (s.bbox.left < 0 || s.bbox.top < 0 || s.bbox.right >= s.width || s.bbox.bottom >= s.height)
            vt::fuzz::broken("bbox outside the frame");
    }
    for (const auto& [name, t] : a.tilesets())
        if (t.tilewidth < 1 || t.tileheight < 1 || t.columns < 1) vt::fuzz::broken("tile set without size");
    for (const auto& [name, s] : a.sounds())
        if (!(s.gain >= 0)) vt::fuzz::broken("negative gain");
    return 0;
}
