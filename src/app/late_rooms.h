// Which parts of late-coming game data each room needs (the browser build:
// see platform/late_data.h), read from the parts list the build writes,
// and the loading screen shown while the player waits for them.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace vt {

class World;

class LateRooms {
public:
    // Reads the list; false when there is none (every file is there).
    bool load(const std::string& path);
    // Parts `room` needs, by their place in the list.
    const std::vector<int>& needs(const std::string& room) const;
    // Whether all of them have landed, given how many have.
    bool landed(const std::string& room, int arrived) const;
    // How much of what `room` needs has come, 0 to 1.
    double fraction(const std::string& room, int arrived) const;

private:
    std::vector<double> bytes_;  // per part
    std::map<std::string, std::vector<int>> rooms_;
    std::vector<int> other_rooms_;
};

// A frame of the wait: black, LOADING in the game font (once the camera
// has built it) and a bar filled to `fraction`.
void draw_loading_screen(World& w, double fraction);

}  // namespace vt
