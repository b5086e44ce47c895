// Speedrun records: a finished run (its splits, its input journal, the path
// the cook took) and, per route, the personal best kept beside the best
// segments ever run and the number of attempts.
//
// One JSON file per route in the data folder ("speedrun_tutorial.json", ...).
// A personal best file is also a run file: `--verify` replays its journal.
// Times are counted in steps of the game (sixtieths of a second), as the
// speedrun clock counts them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vt {

enum class Route : std::uint8_t { tutorial, butcher, full };
inline constexpr Route kRoutes[] = {Route::tutorial, Route::butcher, Route::full};

const char* route_key(Route r);    // "tutorial", "butcher", "full"
const char* route_title(Route r);  // "Tutorial", "Butcher Shop", "Tutorial and Butcher Shop"
std::optional<Route> route_of_key(const std::string& key);

// The version of this build and the system it was built for ("0.1.0 linux").
std::string build_name();

// One split: the room (or level) and the clock when the run left it.
struct Split {
    std::string name;
    std::int64_t time = 0;
    bool operator==(const Split&) const = default;
};

// The cook as drawn in one step of the clock.
struct GhostFrame {
    std::int32_t x4 = 0, y4 = 0;  // position in quarter pixels
    std::uint16_t room = 0;       // index into GhostTrack::rooms
    std::uint16_t sprite = 0;     // index into GhostTrack::sprites
    std::int16_t frame = 0;       // whole animation frame
    std::int8_t xscale = 1;       // facing
};
struct GhostTrack {
    std::vector<std::string> rooms, sprites;
    std::vector<GhostFrame> frames;  // one per step of the running clock
};

// Where a run started, so a replay can start the same way.
struct RunOrigin {
    std::string room;  // the first room of the program (Init unless --room)
    std::string door;
    std::uint64_t seed = 1;
    // The bindings the journal's key codes were read through ("KeyPress"/"Up" ...).
    std::vector<std::pair<std::string, int>> bindings;
};

struct RunRecord {
    Route route = Route::tutorial;
    std::string build;
    RunOrigin origin;
    std::string journal;           // the input script from the program's first step
    std::int64_t journal_steps = 0;
    std::vector<Split> splits;     // one per room, in order; the last ends the route
    GhostTrack ghost;

    std::int64_t time() const { return splits.empty() ? 0 : splits.back().time; }
};

struct RouteBests {
    std::optional<RunRecord> best;                     // the personal best
    std::map<std::string, std::int64_t> best_segments; // by room name and by level name
    std::int64_t attempts = 0;
};

// A run file holds an hour of ghost at most; anything far bigger is not one.
inline constexpr std::size_t kMaxRunFileBytes = std::size_t(64) << 20;

// The file of a route in `data_dir`; "" when there is no data folder.
std::string bests_path(const std::string& data_dir, Route r);

std::string bests_to_json(Route r, const RouteBests& b);
// False (with `error`) when the text is not such a file.
bool bests_from_json(const std::string& text, Route& r, RouteBests& b, std::string& error);

enum class LoadStatus { ok, missing, damaged };
// Reads a route's file. A file that is there but cannot be read as one is
// moved aside (to the first free "NAME.damaged", "NAME.damaged.2", ...) so
// nothing ever writes over it; `note` then says so, naming both files.
LoadStatus load_bests(const std::string& path, Route r, RouteBests& out, std::string& note);

// "1:02.50": minutes, seconds and hundredths of a clock time in steps.
std::string format_time(std::int64_t steps);
// "1.25" or "1:02.50" for a difference, without its sign.
std::string format_delta(std::int64_t steps);

// Splits grouped by level: each run of rooms of one family becomes one
// split named after the level, ending where its last room ends.
std::vector<Split> level_splits(const std::vector<Split>& rooms);
// The level a room belongs to, as a split's name ("Tutorial", "Butcher Shop").
std::string level_name(const std::string& room);

// The length of each split (its time less the one before).
std::vector<std::int64_t> segment_lengths(const std::vector<Split>& s);

}  // namespace vt
