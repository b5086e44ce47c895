// Tiled maps from text: whatever the text, parse_tiled_map returns a room or
// throws MapError.
#include <filesystem>

#include "engine/room.h"
#include "fuzz_common.h"

namespace fs = std::filesystem;

// The text goes to the parser straight from memory, and g_map only gives it a path, in a folder
// where initialization has put the fixtures. A room that comes back is checked for its size and
// layer cells, and its properties are read both ways.
static std::string g_map;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The fixture tile set and template, so that maps naming them load them.
    const fs::path dir = fs::path(vt::fuzz::scratch_dir()) / "maps";
    std::error_code ec;
    fs::create_directories(dir, ec);
    const fs::path fixtures = vt::fuzz::source_root() / "tests" / "fixtures" / "maps";
    // With ec passed, a failed copy does not throw, and the target still runs without that folder.
    for (const char* sub : {"tilesets", "templates"})
        fs::copy(fixtures / sub, dir / sub, fs::copy_options::recursive | fs::copy_options::skip_existing, ec);
    g_map = (dir / "room.tmj").string();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Only MapError counts as a refusal. Another exception type escapes and ends the run as a
    // crash.
    try {
        const vt::RoomData room = vt::parse_tiled_map(vt::fuzz::text_of(data, size), g_map);
        if (room.width <= 0 || room.height <= 0) vt::fuzz::broken("room without size");
        for (const vt::TileLayer& l : room.tile_layers) {
            // Both sides are widened before multiplying, so large dimensions cannot overflow int.
            // A 100 by 80 layer must hold 8000 cells.
            if (l.gids.size() != static_cast<size_t>(l.width) * static_cast<size_t>(l.height))
                vt::fuzz::broken("tile layer cells do not match its size");
            (void)l.gid_at(l.width - 1, l.height - 1);
        }
        for (const vt::Placement& p : room.placements)
            for (const auto& [k, v] : p.props) (void)v.as_string(), (void)v.as_number();
    } catch (const vt::MapError&) {
    }
    return 0;
}
