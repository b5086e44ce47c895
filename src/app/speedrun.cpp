/*
 * Follows a speedrun attempt step by step and keeps the best runs of each route. begin comes
 * first: it stores the origin and, when playing, starts reading the files. after_step then drives
 * the rest: it reads the timer, starts or ends the attempt, splits on entering new rooms, hands
 * finished routes to complete and records the ghost. Changed bests mark their route dirty, and
 * save writes out a copy. The panel and ghost queries only read this state for drawing.
 */
#include "app/speedrun.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "app/journal.h"
#include "display/ghost.h"
#include "display/splits.h"
#include "display/tutorialtimer.h"
#include "engine/world.h"
#include "frontend/settings.h"
#include "online/scores.h"
#include "platform/files.h"
#include "platform/threads.h"
#include "player/player.h"
#include "world/flow.h"
#include "world/rooms.h"
#include "world/runstate.h"

namespace vt {

namespace {

constexpr const char* kSplitsOption = "Speedrun Splits";  // 0 by room, 1 by level
constexpr const char* kGhostOption = "Speedrun Ghost";    // 1 shown
// An hour of the cook's path; a longer run keeps its journal but its ghost
// stops there.
constexpr std::size_t kMaxGhostFrames = 60 * 60 * 60;
// The ghost draws just behind the cook.
constexpr double kGhostBehind = 0.5;
constexpr double kTimerDepth = -9;

Speedrun* g_speedrun = nullptr;

// The last field is added as sixtieths of a second, whatever its name says: 1 minute, 2 seconds
// and 30 give (60 + 2) * 60 + 30 = 3750 steps.
std::int64_t clock_now() {
    const RunState& r = run();
    return (to_int(r.tutorial_minutes) * std::int64_t(60) + to_int(r.tutorial_seconds)) * 60 +
           to_int(r.tutorial_milliseconds);
}

std::vector<std::pair<std::string, int>> bindings_now() {
    const RunState& r = run();
    return {{"KeyPress/Up", r.key_up},          {"KeyPress/Down", r.key_down},
            {"KeyPress/Left", r.key_left},      {"KeyPress/Right", r.key_right},
            {"KeyPress/Jump", r.key_jump},      {"KeyPress/Attack", r.key_attack},
            {"KeyPress/Dash", r.key_dash},      {"KeyPress/Shoot", r.key_shoot},
            {"ControllerPress/Up", r.key_upC},  {"ControllerPress/Down", r.key_downC},
            {"ControllerPress/Left", r.key_leftC}, {"ControllerPress/Right", r.key_rightC},
            {"ControllerPress/Jump", r.key_jumpC}, {"ControllerPress/Attack", r.key_attackC},
            {"ControllerPress/Dash", r.key_dashC}, {"ControllerPress/Shoot", r.key_shootC}};
}

// Gives the index of a name, adding it when new. Names are only appended, so indices already
// stored in ghost frames stay right as the list grows.
std::uint16_t intern(std::vector<std::string>& names, const std::string& name) {
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<std::uint16_t>(i);
    names.push_back(name);
    return static_cast<std::uint16_t>(names.size() - 1);
}

// The pointer leads into the list passed in and lasts only as long as that list is left alone.
// With repeated names the first one is found.
const Split* find_split(const std::vector<Split>& list, const std::string& name) {
    for (const Split& s : list)
        if (s.name == name) return &s;
    return nullptr;
}

}  // namespace

SpeedrunOptions& speedrun_options() {
    static SpeedrunOptions o;
    return o;
}

void speedrun_options_load() {
    SpeedrunOptions& o = speedrun_options();
    o.by_level = settings_read_option(kSplitsOption, 0) == 1;
    o.ghost = settings_read_option(kGhostOption, 1) == 1;
}

void speedrun_options_save() {
    const SpeedrunOptions& o = speedrun_options();
    settings_write_option(kSplitsOption, o.by_level ? 1 : 0);
    settings_write_option(kGhostOption, o.ghost ? 1 : 0);
}

Speedrun* the_speedrun() { return g_speedrun; }
void set_the_speedrun(Speedrun* s) { g_speedrun = s; }

Speedrun::Speedrun(Mode mode) : mode_(mode) {}

Speedrun::~Speedrun() {
    if (loading_.valid()) loading_.wait();
    if (writing_.valid()) writing_.wait();
    // Another Speedrun may have been set in the meantime, so the pointer is cleared only if it is
    // still this one.
    if (g_speedrun == this) g_speedrun = nullptr;
}

void Speedrun::begin(World& w, RunOrigin origin) {
    origin_ = std::move(origin);
    // The replay reads the journal through the bindings the program started
    // with: a rebinding during the run is in the journal itself.
    origin_.bindings = bindings_now();
    // The baseline for after_step, so that rooms entered before this call do not count as new
    // ones.
    room_entries_ = w.room_entries();
    if (!playing()) return;
    speedrun_options_load();
    // Takes its own copy of the folder name and returns everything by value, so the reading
    // touches no member of this object while the game runs.
    auto load = [dir = run().data_dir] {
        Loaded got;
        for (Route r : kRoutes) {
            const int i = static_cast<int>(r);
            const std::string path = bests_path(dir, r);
            // Kept off only when the damaged file is still at its path because it could not be
            // moved. Once it has been set aside, saving may start a new file there.
            got.keep_off[i] = load_bests(path, r, got.bests[i], got.notes[i]) == LoadStatus::damaged &&
                              platform::file_exists(path);
        }
        return got;
    };
    // Without threads the work is deferred and runs inside loading_.get(), at the first call of
    // ensure_loaded.
    loading_ = std::async(platform::kThreads ? std::launch::async : std::launch::deferred, std::move(load));
    // Both drawers hold `this`, so this object must live for as long as the world may call them.
    w.add_drawer({.gui = false,
                  .depth = [] {
                      const Player* p = the_player();
                      return (p ? p->depth.v : 0) + kGhostBehind;
                  },
                  .draw = [this] { draw_ghost(*this); }});
    w.add_drawer({.gui = true, .depth = [] { return kTimerDepth; }, .draw = [this] { draw_splits(*this); }});
}

// The files are read beside the game from the start, so the first run
// never waits on them; a damaged one is reported here, once.
void Speedrun::ensure_loaded() {
    if (loaded_) return;
    // get() may be called only once on a future; setting the flag first makes later calls return
    // at once.
    loaded_ = true;
    if (!loading_.valid()) return;
    Loaded got = loading_.get();
    for (Route r : kRoutes) {
        bests_[static_cast<int>(r)] = std::move(got.bests[static_cast<int>(r)]);
        keep_off_[static_cast<int>(r)] = got.keep_off[static_cast<int>(r)];
        if (!got.notes[static_cast<int>(r)].empty())
            std::fprintf(stderr, "vantorra: %s\n", got.notes[static_cast<int>(r)].c_str());
    }
}

// The routes this attempt can still count for. A start in the tutorial serves both the tutorial
// and the full route until the tutorial is done, then the full one only; a start in a room that
// begins no route adds no attempts or segment bests.
std::vector<Route> Speedrun::open_routes() const {
    if (attempt_.start_room == kRoomTutorialStart) {
        if (attempt_.tutorial_done) return {Route::full};
        return {Route::tutorial, Route::full};
    }
    if (attempt_.start_room == kRoomButcherStart) return {Route::butcher};
    return {};
}

Route Speedrun::panel_route() const {
    if (attempt_.start_room == kRoomButcherStart) return Route::butcher;
    // Once a full run is on record, a tutorial start is compared with it from the beginning.
    // Before that the tutorial's best is used until the tutorial is done.
    if (bests(Route::full).best || attempt_.tutorial_done) return Route::full;
    return Route::tutorial;
}

void Speedrun::start_attempt(World& w, std::int64_t clock) {
    attempt_ = Attempt{};
    attempt_.active = true;
    attempt_.start_room = w.room();
    attempt_.room = w.room();
    attempt_.split_room = w.room();
    // The first room counts as seen from the start, so walking back into it later makes no split.
    attempt_.seen.push_back(w.room());
    attempt_.clock = clock;
    attempt_.room_id = intern(attempt_.ghost.rooms, w.room());
    if (playing()) {
        // A tutorial start adds one attempt to the tutorial and one to the full route. They are
        // only marked here; the writing waits for a later save.
        for (Route r : open_routes()) {
            bests_[static_cast<int>(r)].attempts += 1;
            dirty_[static_cast<int>(r)] = true;
        }
    }
    choose_ghost(w);
}

void Speedrun::end_attempt(bool completed) {
    attempt_.active = false;
    // A run given up leaves no splits on the panel.
    if (!completed) {
        attempt_.room_rows.clear();
        attempt_.level_rows.clear();
    }
    ghost_ = nullptr;
    // Also done for a run given up: its attempt count and any segment bests it set are kept,
    // though its rows are gone.
    if (playing())
        for (Route r : kRoutes)
            if (dirty_[static_cast<int>(r)]) save(r);
}

void Speedrun::choose_ghost(World& w) {
    ghost_ = nullptr;
    ghost_sprites_.clear();
    // An index into the ghost's own room list, which is numbered apart from the attempt's. It
    // stays -1 when the ghost never entered the room, and ghost_frame then gives nothing.
    ghost_room_ = -1;
    if (!playing()) return;
    const RouteBests& b = bests(panel_route());
    const RouteBests& alt = bests(Route::tutorial);
    const RunRecord* best = b.best ? &*b.best : (attempt_.start_room == kRoomTutorialStart && alt.best ? &*alt.best : nullptr);
    if (!best || best->ghost.frames.empty()) return;
    // Points into bests_, not at a copy, so it must be cleared before that best is replaced, as
    // complete does.
    ghost_ = &best->ghost;
    // Names are looked up once per attempt, never per step.
    for (const std::string& s : ghost_->sprites) ghost_sprites_.push_back(w.assets().sprite(s));
    for (std::size_t i = 0; i < ghost_->rooms.size(); ++i)
        if (ghost_->rooms[i] == w.room()) ghost_room_ = static_cast<int>(i);
}

void Speedrun::note_split(bool level_done) {
    const std::vector<Split>& rooms = attempt_.rooms;
    const RouteBests& shown = bests(panel_route());
    // Adds the row for the newest split of a list and updates the segment bests. It runs once for
    // the room and, when a level has ended, again for the level.
    auto add = [&](const std::vector<Split>& mine, std::vector<PanelRow>& rows, bool by_level) {
        const Split& s = mine.back();
        const std::int64_t len = segment_lengths(mine).back();
        PanelRow row{s.name, s.time, std::nullopt, false, false};
        if (shown.best) {
            const std::vector<Split> theirs = by_level ? level_splits(shown.best->splits) : shown.best->splits;
            // Clock against clock at the split of the same name: 3750 against 3690 gives +60, one
            // second behind. A name the best never had leaves the row without a delta.
            if (const Split* b = find_split(theirs, s.name)) row.delta = s.time - b->time;
        }
        auto it = shown.best_segments.find(s.name);
        // Must be decided before the loop below stores the new length in what may be the same
        // table, or the segment would never be shorter than its own record. A segment run for the
        // first time has nothing to beat and is not gold.
        row.gold = it != shown.best_segments.end() && len < it->second;
        rows.push_back(std::move(row));
        if (!playing()) return;
        for (Route r : open_routes()) {
            auto& seg = bests_[static_cast<int>(r)].best_segments;
            auto old = seg.find(s.name);
            if (old == seg.end() || len < old->second) {
                seg[s.name] = len;
                dirty_[static_cast<int>(r)] = true;
            }
        }
    };
    add(rooms, attempt_.room_rows, false);
    // The room just left is the last in the list, so the last grouped split is the level just
    // left, with its final time.
    if (level_done) add(level_splits(rooms), attempt_.level_rows, true);
}

void Speedrun::enter_room(const std::string& room, std::int64_t clock) {
    attempt_.room = room;
    attempt_.room_id = intern(attempt_.ghost.rooms, room);
    ghost_room_ = -1;
    if (ghost_)
        for (std::size_t i = 0; i < ghost_->rooms.size(); ++i)
            if (ghost_->rooms[i] == room) ghost_room_ = static_cast<int>(i);
    // A room seen before (a step back through a door) splits nothing: the
    // split of the newest room runs on.
    if (std::find(attempt_.seen.begin(), attempt_.seen.end(), room) != attempt_.seen.end()) return;
    attempt_.seen.push_back(room);
    // Copied because split_room is overwritten below while the old name is still needed. The split
    // goes to the newest room reached, not the room walked out of: with A, B, A, B, C, A ends at
    // the first entry to B, and B ends at C.
    const std::string ended = attempt_.split_room;
    attempt_.rooms.push_back({ended, clock});
    attempt_.split_room = room;
    note_split(level_name(ended) != level_name(room));
}

void Speedrun::complete(Route r, const JournalRecorder& journal) {
    Completion c{r, attempt_.rooms, false};
    if (playing()) {
        RouteBests& b = bests_[static_cast<int>(r)];
        RunRecord rec;
        rec.route = r;
        rec.build = build_name();
        rec.origin = origin_;
        rec.journal = journal.text();
        // Counts every call of after_step, not only those of the attempt, to match a journal that
        // runs from the program's first step.
        rec.journal_steps = steps_;
        rec.splits = attempt_.rooms;
        rec.ghost = attempt_.ghost;
        // An equal time does not replace the record, so the older run stands.
        if (!b.best || rec.time() < b.best->time()) {
            c.personal_best = true;
            // The ghost being raced may be the one replaced: let go of it first.
            if (b.best && ghost_ == &b.best->ghost) ghost_ = nullptr;
            b.best = std::move(rec);
            dirty_[static_cast<int>(r)] = true;
            post_personal_best(r, b.best->time());
        }
        // Saved even without a new best, since the attempt count or the segment bests may have
        // changed.
        save(r);
    }
    completions_.push_back(std::move(c));
}

void Speedrun::capture_ghost(World& w) {
    (void)w;
    // Counted before any early return, because ghost_frame uses this number to pick the frame to
    // show; playback has to move on even in steps that record nothing.
    ++attempt_.steps;
    if (!playing() || attempt_.ghost.frames.size() >= kMaxGhostFrames) return;
    const Player* p = the_player();
    if (!p || !p->sprite_index) return;
    GhostFrame f;
    // Rounded to the nearest quarter pixel: 100.3 becomes 401, which stands for 100.25.
    f.x4 = static_cast<std::int32_t>(std::lround(p->x.v * 4));
    f.y4 = static_cast<std::int32_t>(std::lround(p->y.v * 4));
    f.room = attempt_.room_id;
    // The name is searched for only when the sprite changes, not in each step.
    if (p->sprite_index != attempt_.last_sprite) {
        attempt_.last_sprite = p->sprite_index;
        attempt_.last_sprite_id = intern(attempt_.ghost.sprites, p->sprite_index->name);
    }
    f.sprite = attempt_.last_sprite_id;
    f.frame = static_cast<std::int16_t>(std::floor(p->image_index.v));
    f.xscale = p->xscale.v < 0 ? -1 : 1;
    // Steps without a frame (no cook drawn) keep the index in step with the clock.
    while (attempt_.ghost.frames.size() + 1 < static_cast<std::size_t>(attempt_.steps))
        attempt_.ghost.frames.push_back(attempt_.ghost.frames.empty() ? f : attempt_.ghost.frames.back());
    // After the padding this frame lands at index steps - 1, where ghost_frame looks for it. With
    // two frames stored at step 5, two copies of the last go in before this one; with none stored,
    // this frame itself fills the gap.
    attempt_.ghost.frames.push_back(f);
}

void Speedrun::after_step(World& w, const JournalRecorder& journal) {
    ++steps_;
    const bool entered = w.room_entries() != room_entries_;
    room_entries_ = w.room_entries();
    // With the timer off nothing is recorded: a running attempt is dropped.
    if (playing() && run().speedruntimer != 1) {
        if (attempt_.active) end_attempt();
        return;
    }
    // Has to come before any attempt starts: it replaces all of bests_ and would wipe out attempts
    // or segments counted earlier.
    if (playing()) ensure_loaded();
    const TutorialTimer* t = the_tutorialtimer();
    const bool started = t && t->started == 1;
    const bool stopped = t && t->stop == 1;
    const std::int64_t clock = clock_now();
    // A clock that runs backwards means the timer was restarted. The attempt ends here, and the
    // check below can open the next one in the same step.
    if (attempt_.active && (!started || clock < attempt_.clock)) end_attempt();  // reset
    if (!attempt_.active) {
        // The starting step returns without a ghost frame. Recording and playback both begin one
        // step later, so they stay aligned.
        if (started && !stopped) start_attempt(w, clock);
        return;
    }
    attempt_.clock = clock;
    // Entering the same room again raises the entry count but is no change of room for the splits.
    if (entered && w.room() != attempt_.room) {
        const std::string room = w.room();
        // Comes before the checks below so that the last room's split is already in the list when
        // complete copies it.
        enter_room(room, clock);
        if (room == kRoomButcherStart && attempt_.start_room == kRoomTutorialStart && !attempt_.tutorial_done) {
            complete(Route::tutorial, journal);
            // Set only after enter_room has noted the last tutorial split; earlier, open_routes
            // would have left that segment out of the tutorial's bests. The attempt itself runs on
            // towards the full route.
            attempt_.tutorial_done = true;
        } else if (room == kRoomThanks) {
            complete(attempt_.start_room == kRoomTutorialStart ? Route::full : Route::butcher, journal);
            // Passing true keeps the rows, so the panel can still show the finished run.
            end_attempt(true);
            return;
        } else if (room == kRoomSecret) {
            end_attempt();
            return;
        }
    }
    // While the timer stands still neither the step count nor the track grows, so a ghost raced
    // later waits out no pauses.
    if (t && t->active() && started && !stopped) capture_ghost(w);
}

void Speedrun::save(Route r) {
    const int i = static_cast<int>(r);
    // Cleared even when the route cannot be saved, so it is not tried again until something new
    // changes.
    dirty_[i] = false;
    if (run().data_dir.empty() || keep_off_[i]) return;  // the game plays on without saving
    // Copied, then written out beside the game: a step never waits on the
    // encoding or the disk. One write at a time, in order.
    if (writing_.valid()) writing_.wait();
    auto job = [path = bests_path(run().data_dir, r), r, b = bests_[i]] {
        if (!platform::write_file_atomic(path, bests_to_json(r, b)))
            std::fprintf(stderr, "vantorra: cannot write '%s'\n", path.c_str());
    };
    if (platform::kThreads) writing_ = std::async(std::launch::async, std::move(job));
    else job();
}

// An attempt still running is not completed here; only its count and segment bests are saved. The
// final wait lets the last write end before the caller goes on.
void Speedrun::finish() {
    if (playing())
        for (Route r : kRoutes)
            if (dirty_[static_cast<int>(r)]) save(r);
    if (writing_.valid()) writing_.wait();
}

Panel Speedrun::panel() const {
    Panel p;
    if (!attempt_.active && attempt_.room_rows.empty()) return p;
    const bool by_level = speedrun_options().by_level;
    const RouteBests& b = bests(panel_route());
    // Drawn every frame: the best's own splits are read where they are;
    // only a grouping by level is made.
    std::vector<Split> grouped;
    if (b.best && by_level) grouped = level_splits(b.best->splits);
    // Binds to one of the two lists without copying. With no best it is the empty `grouped`, and
    // the lookups below then find nothing.
    const std::vector<Split>& best_splits = b.best && !by_level ? b.best->splits : grouped;
    const std::vector<PanelRow>& done = by_level ? attempt_.level_rows : attempt_.room_rows;
    // At most the last two finished rows; with the running one added below, an active attempt
    // shows up to three.
    p.rows.assign(done.size() > 2 ? done.end() - 2 : done.begin(), done.end());
    if (attempt_.active) {
        PanelRow row{by_level ? level_name(attempt_.split_room) : attempt_.split_room, 0, std::nullopt, false, true};
        if (const Split* s = find_split(best_splits, row.name)) {
            row.time = s->time;
            // Behind the best's split already: the loss shows as it grows.
            if (attempt_.clock > s->time) row.delta = attempt_.clock - s->time;
        }
        p.rows.push_back(std::move(row));
    }
    if (!best_splits.empty()) {
        std::int64_t sum = 0;
        // One split without a best segment drops the whole sum, as a partial one would look like
        // an impossibly good time.
        bool whole = true;
        for (const Split& s : best_splits) {
            auto it = b.best_segments.find(s.name);
            if (it == b.best_segments.end()) whole = false;
            else sum += it->second;
        }
        if (whole) p.sum_of_best = sum;
    }
    return p;
}

const GhostFrame* Speedrun::ghost_frame() const {
    if (!ghost_ || !attempt_.active || ghost_room_ < 0 || !speedrun_options().ghost) return nullptr;
    // A ghost whose track has run out is no longer drawn, nor is one before the attempt's first
    // counted step.
    if (attempt_.steps <= 0 || static_cast<std::size_t>(attempt_.steps) > ghost_->frames.size()) return nullptr;
    const GhostFrame& f = ghost_->frames[static_cast<std::size_t>(attempt_.steps - 1)];
    // Frames are matched by elapsed steps, so the ghost may be rooms ahead or behind at this
    // moment; it is shown only when both are in the same room.
    return f.room == ghost_room_ ? &f : nullptr;
}

const Sprite* Speedrun::ghost_sprite(const GhostFrame& f) const {
    // The table is in the order of the ghost's sprite names, so the frame's index fits it
    // directly. An index past its end gives null, which the caller must expect.
    return f.sprite < ghost_sprites_.size() ? ghost_sprites_[f.sprite] : nullptr;
}

}  // namespace vt
