/*
 * Converts speedrun records to and from JSON, loads the file of a route, and formats and groups
 * split times. Reading is strict: the helpers throw on a missing key, a wrong type or a number out
 * of range, and bests_from_json turns that into false with a message. load_bests sits on top and
 * tries to move an unreadable file aside. Split times are clock readings in sixtieths of a second,
 * not lengths, and the grouping and length functions rely on that.
 */
#include "app/runfile.h"

#include <cstdio>
#include <filesystem>
#include <limits>
#include <stdexcept>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/files.h"
#include "platform/paths.h"
#include "world/flow.h"
#include "world/rooms.h"

#ifndef VT_VERSION
#define VT_VERSION "0.1.0"
#endif

namespace vt {

namespace {

using json = nlohmann::json;

// Compared for equality on reading, so changing it makes existing files unreadable to the new
// build, and load_bests then treats them as damaged.
constexpr int kFormat = 1;
constexpr const char* kGameName = "Vantorra";
constexpr std::int64_t kStepsPerSecond = 60;
// The pushes in ghost_to_json and the offsets in ghost_from_json must match this in number and
// order, since the frames carry no field names.
constexpr int kGhostFields = 6;

const char* system_name() {
#if defined(__EMSCRIPTEN__)
    return "web";
#elif defined(_WIN32)
    return "windows";
#else
    return "linux";
#endif
}

// A whole number of the type, or an exception: the JSON library converts a
// real or an out-of-range number without a word (or undefined behaviour).
template <typename Int>
Int whole(const json& v) {
    using Lim = std::numeric_limits<Int>;
    // The parser stores non-negative integers as unsigned. Comparing in 64 bits before the cast
    // refuses 70000 for a 16-bit field, where a bare cast would give 4464.
    if (v.is_number_unsigned()) {
        const std::uint64_t u = v.get<std::uint64_t>();
        if (u <= static_cast<std::uint64_t>(Lim::max())) return static_cast<Int>(u);
    } else if (v.is_number_integer()) {
        const std::int64_t i = v.get<std::int64_t>();
        // The sign is tested first so that a negative number is never cast to unsigned, where -1
        // would look like the largest value. For an unsigned Int, is_signed alone refuses it.
        const bool fits = i < 0 ? Lim::is_signed && i >= static_cast<std::int64_t>(Lim::min())
                                : static_cast<std::uint64_t>(i) <= static_cast<std::uint64_t>(Lim::max());
        if (fits) return static_cast<Int>(i);
    }
    throw std::runtime_error("not a whole number in range: " + v.dump().substr(0, 40));
}

json ghost_to_json(const GhostTrack& g) {
    json frames = json::array();
    for (const GhostFrame& f : g.frames) {
        frames.push_back(f.room);
        frames.push_back(f.sprite);
        frames.push_back(f.x4);
        frames.push_back(f.y4);
        frames.push_back(f.frame);
        frames.push_back(f.xscale);
    }
    return {{"rooms", g.rooms}, {"sprites", g.sprites}, {"frames", std::move(frames)}};
}

// Throws json::exception on anything that is not a ghost of ours.
GhostTrack ghost_from_json(const json& j) {
    GhostTrack g;
    g.rooms = j.at("rooms").get<std::vector<std::string>>();
    g.sprites = j.at("sprites").get<std::vector<std::string>>();
    const json& fr = j.at("frames");
    // Checked before the loop so that fr[i + 5] stays inside the array: 12 numbers make two
    // frames, 13 are refused.
    if (!fr.is_array() || fr.size() % kGhostFields != 0) throw std::runtime_error("bad ghost frames");
    g.frames.reserve(fr.size() / kGhostFields);
    for (std::size_t i = 0; i < fr.size(); i += kGhostFields) {
        GhostFrame f;
        f.room = whole<std::uint16_t>(fr[i]);
        f.sprite = whole<std::uint16_t>(fr[i + 1]);
        f.x4 = whole<std::int32_t>(fr[i + 2]);
        f.y4 = whole<std::int32_t>(fr[i + 3]);
        f.frame = whole<std::int16_t>(fr[i + 4]);
        f.xscale = whole<std::int8_t>(fr[i + 5]);
        // An index equal to the list's size is refused too, so a track with no room names or no
        // sprite names can hold no frames.
        if (f.room >= g.rooms.size() || f.sprite >= g.sprites.size())
            throw std::runtime_error("ghost frame out of range");
        g.frames.push_back(f);
    }
    return g;
}

json record_to_json(const RunRecord& r) {
    json splits = json::array();
    for (const Split& s : r.splits) splits.push_back(json::array({s.name, s.time}));
    json bindings = json::array();
    for (const auto& [k, v] : r.origin.bindings) bindings.push_back(json::array({k, v}));
    return {{"build", r.build},
            {"time", r.time()},
            {"origin",
             {{"room", r.origin.room},
              {"door", r.origin.door},
              {"seed", r.origin.seed},
              {"bindings", std::move(bindings)}}},
            {"splits", std::move(splits)},
            {"journal_steps", r.journal_steps},
            {"journal", r.journal},
            {"ghost", ghost_to_json(r.ghost)}};
}

// The record does not carry its route in the JSON; the caller passes the one named at the top
// level of the file.
RunRecord record_from_json(const json& j, Route route) {
    RunRecord r;
    r.route = route;
    r.build = j.at("build").get<std::string>();
    const json& o = j.at("origin");
    r.origin.room = o.at("room").get<std::string>();
    r.origin.door = o.at("door").get<std::string>();
    r.origin.seed = whole<std::uint64_t>(o.at("seed"));
    for (const json& b : o.at("bindings")) r.origin.bindings.emplace_back(b.at(0).get<std::string>(), whole<int>(b.at(1)));
    for (const json& s : j.at("splits")) r.splits.push_back({s.at(0).get<std::string>(), whole<std::int64_t>(s.at(1))});
    r.journal_steps = whole<std::int64_t>(j.at("journal_steps"));
    r.journal = j.at("journal").get<std::string>();
    r.ghost = ghost_from_json(j.at("ghost"));
    // Without splits time() is 0, and a best of 0 could never be beaten, so such a record is
    // refused.
    if (r.splits.empty() || r.journal_steps < 0) throw std::runtime_error("no splits");
    // The time stands in the file twice: once as the reader sees it, once in
    // the splits. A file where they differ has been tampered with or broken.
    if (whole<std::int64_t>(j.at("time")) != r.time()) throw std::runtime_error("time differs from the splits");
    return r;
}

std::string two(std::int64_t v) { return (v < 10 ? "0" : "") + std::to_string(v); }

}  // namespace

const char* route_key(Route r) {
    switch (r) {
        case Route::tutorial: return "tutorial";
        case Route::butcher: return "butcher";
        case Route::full: return "full";
    }
    return "tutorial";
}

const char* route_title(Route r) {
    switch (r) {
        case Route::tutorial: return "Tutorial";
        case Route::butcher: return "Butcher Shop";
        case Route::full: return "Tutorial and Butcher Shop";
    }
    return "Tutorial";
}

std::optional<Route> route_of_key(const std::string& key) {
    // Searching through route_key keeps the keys in one place, so what is written is what is
    // recognised.
    for (Route r : kRoutes)
        if (key == route_key(r)) return r;
    return std::nullopt;
}

std::string build_name() { return std::string(VT_VERSION) + " " + system_name(); }

std::string bests_path(const std::string& data_dir, Route r) {
    std::string name = std::string("speedrun_") + route_key(r) + ".json";
    if (data_dir.empty()) return "";  // no folder to keep it in: never read, never saved
    return data_dir.back() == '/' ? data_dir + name : data_dir + "/" + name;
}

std::string bests_to_json(Route r, const RouteBests& b) {
    json j = {{"format", kFormat},
              {"game", kGameName},
              {"route", route_key(r)},
              {"attempts", b.attempts},
              {"best_segments", b.best_segments}};
    // Attempts without a finished run are a normal state: the best is written as null and read
    // back as no best.
    j["best"] = b.best ? record_to_json(*b.best) : json(nullptr);
    return j.dump() + "\n";
}

bool bests_from_json(const std::string& text, Route& r, RouteBests& b, std::string& error) {
    // The last argument turns parse exceptions off, so broken text comes back as a discarded value
    // and is tested for below, outside the try block.
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = "not a JSON object";
        return false;
    }
    try {
        if (whole<int>(j.at("format")) != kFormat) {
            error = "format " + j.at("format").dump() + " is not one this build reads";
            return false;
        }
        std::optional<Route> route = route_of_key(j.at("route").get<std::string>());
        if (!route) {
            error = "unknown route";
            return false;
        }
        // Filled as a local and moved out at the end, so the caller's r and b are untouched when
        // anything throws halfway.
        RouteBests out;
        out.attempts = whole<std::int64_t>(j.at("attempts"));
        const json& seg = j.at("best_segments");
        if (!seg.is_object()) throw std::runtime_error("best segments are no object");
        for (auto it = seg.begin(); it != seg.end(); ++it) out.best_segments[it.key()] = whole<std::int64_t>(it.value());
        const json& best = j.at("best");
        if (!best.is_null()) out.best = record_from_json(best, *route);
        r = *route;
        b = std::move(out);
        return true;
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
}

LoadStatus load_bests(const std::string& path, Route r, RouteBests& out, std::string& note) {
    if (path.empty()) return LoadStatus::missing;
    std::string text;
    const platform::ReadStatus st = platform::read_file_status(path, text, kMaxRunFileBytes);
    if (st == platform::ReadStatus::missing) return LoadStatus::missing;
    std::string error = platform::describe(st, kMaxRunFileBytes);
    // Starts as the expected route and changes only when the whole text was read, so a difference
    // later means a readable file of another route, not a broken one.
    Route got = r;
    RouteBests b;
    if (st == platform::ReadStatus::ok) {
        if (bests_from_json(text, got, b, error) && got == r) {
            out = std::move(b);
            return LoadStatus::ok;
        }
        if (got != r) error = "it holds another route";
    }
    // Whatever it is, it is the player's: set it aside, never write over it.
    namespace fs = std::filesystem;
    // Preset to an error: if no free name is found the rename is skipped, and the file still
    // counts as left in place.
    std::error_code ec = std::make_error_code(std::errc::file_exists);
    const std::string aside = platform::damaged_copy_name(path);
    if (!aside.empty()) fs::rename(platform::utf8_path(path), platform::utf8_path(aside), ec);
    note = "the speedrun file '" + path + "' cannot be read (" + error + ")" +
           (ec ? "; it is left as it is and nothing will be saved over it"
               : "; it was kept aside as '" + aside + "'");
    if (ec) out = RouteBests{};
    // Returned whether or not the rename worked. Speedrun::begin tells the two apart by looking
    // whether the file is still at its path.
    return LoadStatus::damaged;
}

std::string format_time(std::int64_t steps) {
    if (steps < 0) steps = -steps;
    const std::int64_t seconds = steps / kStepsPerSecond;
    // Rounded down, so 59 steps show as .98 and never reach 1.00. 3750 steps are 62 seconds and 30
    // steps, or "1:02.50"; minutes do not roll over into hours.
    const std::int64_t hundredths = (steps % kStepsPerSecond) * 100 / kStepsPerSecond;
    return std::to_string(seconds / 60) + ":" + two(seconds % 60) + "." + two(hundredths);
}

std::string format_delta(std::int64_t steps) {
    if (steps < 0) steps = -steps;
    // From 3600 steps on the minutes are needed. Below that they are left out: 75 steps are 1
    // second and 15 steps, or "1.25".
    if (steps >= 60 * kStepsPerSecond) return format_time(steps);
    const std::int64_t hundredths = (steps % kStepsPerSecond) * 100 / kStepsPerSecond;
    return std::to_string(steps / kStepsPerSecond) + "." + two(hundredths);
}

std::string level_name(const std::string& room) {
    const std::string family = room_letters(room);
    if (family == kFamilyTutorial) return "Tutorial";
    if (family == kFamilyButcher) return "Butcher Shop";
    // A family without a title here goes by its own letters. The result also serves as a key among
    // the best segments, so changing a name cuts it off from the stored times.
    return family;
}

std::vector<Split> level_splits(const std::vector<Split>& rooms) {
    std::vector<Split> out;
    for (const Split& s : rooms) {
        std::string level = level_name(s.name);
        // Only neighbours merge, and a merged split takes the later clock reading, not a sum. Two
        // rooms of one family at 100 and 250, then one of another at 400, become 250 and 400. A
        // family that comes back later gets a second split.
        if (!out.empty() && out.back().name == level) out.back().time = s.time;
        else out.push_back({std::move(level), s.time});
    }
    return out;
}

// The first split is measured from 0: times 100, 250 and 400 give lengths 100, 150 and 150.
std::vector<std::int64_t> segment_lengths(const std::vector<Split>& s) {
    std::vector<std::int64_t> out;
    std::int64_t before = 0;
    for (const Split& x : s) {
        out.push_back(x.time - before);
        before = x.time;
    }
    return out;
}

}  // namespace vt
