// The modder's checker: loads a data folder, a mod's folder laid over it, or
// single maps with the game's own loaders and limits, and names every fault
// it finds with its file, its place and what is wrong.
#pragma once

#include <string>
#include <vector>

#include "engine/diagnostics.h"

namespace vt {

class Assets;
struct RoomData;

// The room maps of a data folder, in the order the game reads them.
std::vector<std::string> room_files_of(const std::string& data_dir);

// What a checked set of rooms may lead to and look up.
struct CheckContext {
    const Assets* assets = nullptr;
    std::vector<const RoomData*> rooms;  // every room the game would know
};

// The faults of one loaded room beyond what its loader refuses: kinds,
// settings and their types, names of rooms, sprites and tracks, and
// arrival doors without a marker.
void check_room(const RoomData& room, const CheckContext& ctx, Diagnostics& out);

// Loads and checks. `targets` are folders (the game's data folder, or a
// mod's folder laid over it) or map files; none means the game's data.
// Returns every fault found.
Diagnostics check_data(const std::string& game_data, const std::vector<std::string>& targets,
                       std::string* summary = nullptr);

// What maps may place and set, as JSON: the registered kinds and the
// declarations of world/placeables.h and what each placeable kind starts
// as, for the Tiled project's generator.
std::string declarations_json(const std::string& game_data);

// `vantorra --check [DIR|FILE...]`: prints the faults and returns the exit
// status, 0 only when there is none.
int run_check(const std::string& game_data, const std::vector<std::string>& targets);

}  // namespace vt
