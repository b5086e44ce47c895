// Speedrun mode: splits per room (or per level), personal bests and best
// segments per route, the ghost of the best run.
//
// It watches the game from outside, after each step: it reads the speedrun
// clock, the room and the cook, and changes nothing of the world, so a run
// goes the same with it, without it and with or without the ghost. With the
// speedrun timer option off it records nothing and draws nothing.
//
// An attempt starts when the clock starts (PP_1 or butcher_1), ends when the
// clock is reset (a death, a restart) or the route is done. A run from PP_1
// finishes the tutorial route on entering butcher_1 and goes on as the full
// route to the end room; a run from butcher_1 is the butcher route.
#pragma once

#include <cstdint>
#include <future>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/runfile.h"

namespace vt {

class World;
class JournalRecorder;
struct Sprite;

struct SpeedrunOptions {
    bool by_level = false;  // splits per level instead of per room
    bool ghost = true;      // the ghost of the best run is drawn
};
// The switches of the options screen, as the settings file holds them.
SpeedrunOptions& speedrun_options();
void speedrun_options_load();
void speedrun_options_save();

// One route finished in this program.
struct Completion {
    Route route;
    std::vector<Split> splits;  // per room
    bool personal_best = false;
};

// What the splits panel shows.
struct PanelRow {
    std::string name;
    std::int64_t time = 0;               // the run's split time, or the best's for the current one
    std::optional<std::int64_t> delta;   // against the personal best's split of that name
    bool gold = false;                   // a best segment
    bool current = false;                // the split being run
};
struct Panel {
    std::vector<PanelRow> rows;
    std::optional<std::int64_t> sum_of_best;
};

class Speedrun {
public:
    enum class Mode { play, verify };
    explicit Speedrun(Mode mode = Mode::play);
    ~Speedrun();
    Speedrun(const Speedrun&) = delete;
    Speedrun& operator=(const Speedrun&) = delete;

    // After the world has started (the settings are read then): remembers
    // where the run started and, when playing, adds the panel and the ghost
    // to the world's drawing.
    void begin(World& w, RunOrigin origin);
    // After each step; `journal` holds every step so far, this one included.
    void after_step(World& w, const JournalRecorder& journal);
    // Saves what changed and waits for the files to be written.
    void finish();

    const std::vector<Completion>& completions() const { return completions_; }
    const RouteBests& bests(Route r) const { return bests_[static_cast<int>(r)]; }
    bool attempt_running() const { return attempt_.active; }
    // The panel as it stands (the clock's running split included).
    Panel panel() const;
    // The ghost's frame for the current step, when it is in this room.
    const GhostFrame* ghost_frame() const;
    const Sprite* ghost_sprite(const GhostFrame& f) const;

private:
    struct Attempt {
        bool active = false;
        std::string start_room;
        std::vector<Split> rooms;     // finished room splits
        std::vector<std::string> seen;
        std::string room;             // the room the cook is in
        std::string split_room;       // the newest room: the split being run
        std::int64_t clock = 0;
        std::int64_t steps = 0;       // steps of the running clock: the ghost's index
        bool tutorial_done = false;
        GhostTrack ghost;
        const Sprite* last_sprite = nullptr;
        std::uint16_t last_sprite_id = 0;
        std::uint16_t room_id = 0;
        // The finished splits as the panel shows them, by room and by level,
        // compared when they were run (a new best does not compare to itself).
        std::vector<PanelRow> room_rows, level_rows;
    };

    bool playing() const { return mode_ == Mode::play; }
    void ensure_loaded();
    void start_attempt(World& w, std::int64_t clock);
    void end_attempt(bool completed = false);
    void enter_room(const std::string& room, std::int64_t clock);
    void complete(Route r, const JournalRecorder& journal);
    void capture_ghost(World& w);
    void choose_ghost(World& w);
    std::vector<Route> open_routes() const;
    Route panel_route() const;
    void note_split(bool level_done);
    void save(Route r);

    Mode mode_;
    RunOrigin origin_;
    std::int64_t steps_ = 0;
    std::uint64_t room_entries_ = 0;
    bool loaded_ = false;
    RouteBests bests_[3];
    bool dirty_[3] = {false, false, false};
    // A damaged file that could not be set aside: it stays the player's.
    bool keep_off_[3] = {false, false, false};
    Attempt attempt_;
    std::vector<Completion> completions_;
    // The ghost being raced: the best run of the attempt's route.
    const GhostTrack* ghost_ = nullptr;
    std::vector<const Sprite*> ghost_sprites_;
    int ghost_room_ = -1;
    struct Loaded {
        RouteBests bests[3];
        std::string notes[3];
        bool keep_off[3] = {false, false, false};
    };
    std::future<Loaded> loading_;
    std::future<void> writing_;
};

// The game's tracker (main's); nullptr when none runs.
Speedrun* the_speedrun();
void set_the_speedrun(Speedrun* s);

}  // namespace vt
