// What a start-up settles before the window opens: where the game's data
// and the player's settings live, and whether the room asked for exists.
#pragma once

#include <string>
#include <vector>

#include "app/args.h"
#include "engine/room.h"

namespace vt {

// The game's data folder: --game-data, $VANTORRA_DATA, the data packed with
// the program, beside the binary (build/../data or ./data), where a package
// puts it (bin/../share/vantorra), else the source tree it was built from.
std::string find_game_data(const LaunchOptions& o, const char* argv0);

// Makes the settings folder, or says why nothing will be saved.
void prepare_data_folder(const std::string& dir);

// The room the world will hold under `name`: a later map of the same name
// replaces an earlier one.
const RoomData* room_named(const std::vector<RoomData>& rooms, const std::string& name);

// The rooms' names, each once, in the order a player counts them
// (butcher_2 before butcher_10), comma-separated.
std::string room_list(const std::vector<RoomData>& rooms);

// Whether a player sent through door `letter` has a marker to arrive at.
bool has_arrival(const RoomData& room, const std::string& letter);

}  // namespace vt
