/*
 * Finds the game's data folder, readies the player's folder for saving and answers questions about
 * the loaded rooms. The functions share no state and need no order among themselves. Trouble with
 * the player's folder goes to stderr and the start carries on, while a missing room or door marker
 * is told through the return value.
 */
#include "app/startup.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "player/player.h"
#include "platform/files.h"
#include "platform/host.h"
#include "platform/paths.h"

namespace fs = std::filesystem;

namespace vt {

// The option, the variable and the packed data are returned untested, so a wrong path there is not
// passed over for a later place.
std::string find_game_data(const LaunchOptions& o, const char* argv0) {
    if (!o.game_data.empty()) return o.game_data;
    if (const char* env = std::getenv("VANTORRA_DATA")) return env;
    if (std::string packed = platform::packed_game_data(); !packed.empty()) return packed;
    std::error_code ec;
    const fs::path exe = platform::own_executable(argv0);
    // A folder merely called data is not enough, it must hold a manifest. For game/bin/vantorra
    // this tries game/bin/data, game/data and game/share/vantorra/data; ec keeps exists from
    // throwing.
    for (fs::path cand : {exe.parent_path() / "data", exe.parent_path().parent_path() / "data",
                          exe.parent_path().parent_path() / "share" / "vantorra" / "data"}) {
        if (fs::exists(cand / "manifest", ec)) return platform::path_utf8(cand.generic_u8string());
    }
    return VT_SOURCE_DATA_DIR;
}

void prepare_data_folder(const std::string& dir) {
    // The game can go on without saving; the player should know it won't.
    if (dir.empty())
        std::fprintf(stderr, "vantorra: no folder to keep settings in (HOME and XDG_DATA_HOME are unset, not "
                             "absolute or not usable); nothing will be saved\n");
    else if (!platform::make_dirs(dir))
        std::fprintf(stderr, "vantorra: cannot create the data folder '%s'; nothing will be saved\n", dir.c_str());
    else if (!platform::folder_writable(dir))
        std::fprintf(stderr, "vantorra: cannot write to the data folder '%s'; nothing will be saved\n",
                     dir.c_str());
    // What a copy killed while saving left behind.
    if (!dir.empty()) platform::clear_stale_temporaries(dir);
}

const RoomData* room_named(const std::vector<RoomData>& rooms, const std::string& name) {
    // The pointer returned leads into `rooms` and holds only while that vector is unchanged.
    for (auto it = rooms.rbegin(); it != rooms.rend(); ++it)
        if (it->name == name) return &*it;
    return nullptr;
}

std::string room_list(const std::vector<RoomData>& rooms) {
    std::vector<std::string> names;
    for (const RoomData& r : rooms) names.push_back(r.name);
    auto before = [](const std::string& a, const std::string& b) {
        std::size_t i = 0, j = 0;
        while (i < a.size() && j < b.size()) {
            const bool da = std::isdigit(static_cast<unsigned char>(a[i]));
            const bool db = std::isdigit(static_cast<unsigned char>(b[j]));
            if (da && db) {
                // Digit runs compare as numbers without conversion, so a long one cannot overflow:
                // for butcher_2 and butcher_10 the runs are 2 and 10, and one digit sorts before
                // two.
                std::size_t ei = i, ej = j;
                while (ei < a.size() && std::isdigit(static_cast<unsigned char>(a[ei]))) ++ei;
                while (ej < b.size() && std::isdigit(static_cast<unsigned char>(b[ej]))) ++ej;
                const std::string_view na = std::string_view(a).substr(i, ei - i);
                const std::string_view nb = std::string_view(b).substr(j, ej - j);
                if (na.size() != nb.size()) return na.size() < nb.size();
                if (na != nb) return na < nb;
                i = ei;
                j = ej;
                continue;
            }
            const int ca = std::tolower(static_cast<unsigned char>(a[i]));
            const int cb = std::tolower(static_cast<unsigned char>(b[j]));
            if (ca != cb) return ca < cb;
            ++i;
            ++j;
        }
        // One name has run out: the shorter comes first, butcher before butcher_1.
        return a.size() - i < b.size() - j;
    };
    std::sort(names.begin(), names.end(), before);
    // unique drops only equal neighbours, so it has to follow the sort.
    names.erase(std::unique(names.begin(), names.end()), names.end());
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
    return out;
}

bool has_arrival(const RoomData& room, const std::string& letter) {
    const std::string marker = arrival_marker(letter);
    if (marker.empty()) return false;
    return std::any_of(room.placements.begin(), room.placements.end(),
                       [&](const Placement& p) { return p.kind == marker; });
}

}  // namespace vt
