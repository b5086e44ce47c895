#include "app/args.h"

#include <charconv>
#include <cstring>
#include <string_view>

namespace vt {

namespace {

// Steps a run may ask for: as many as an input script may hold.
constexpr std::int64_t kMaxSteps = 1'000'000'000'000;
constexpr int kMaxScale = 16;
// Where the help's descriptions begin, past "  " and the option's name.
constexpr std::size_t kHelpColumn = 20;

// Sets the option from its value (nullptr for a switch); a fault comes back
// as the text to show, else "".
using Setter = std::string (*)(LaunchOptions& o, const std::string& name, const char* value);

struct Option {
    OptionInfo info;
    const char* needs;  // what a missing value is called; nullptr for a switch
    Setter set;
    // --check takes every word up to the next option, and may take none.
    bool takes_words = false;
};

// A whole number in [lo, hi], all of the text.
template <typename Int>
std::string whole(const std::string& name, const char* text, Int lo, Int hi, Int& out) {
    Int v{};
    const char* end = text + std::strlen(text);
    const auto r = std::from_chars(text, end, v);
    if (r.ec != std::errc() || r.ptr != end || v < lo || v > hi)
        return name + " takes a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) +
               ", not '" + text + "'";
    out = v;
    return "";
}

const std::vector<Option>& options() {
    static const std::vector<Option> table = {
        {{"--headless", "", "run without window or sound device, as fast as possible"}, nullptr,
         [](LaunchOptions& o, const std::string&, const char*) { o.headless = true; return std::string(); }},
        {{"--room", "NAME", "enter room NAME instead of Init (or the room of a map file)"}, "a room name",
         [](LaunchOptions& o, const std::string&, const char* v) { o.room = v; return std::string(); }},
        {{"--door", "L", "arrival door letter in that room (default A)"}, "a door letter",
         [](LaunchOptions& o, const std::string&, const char* v) { o.door = v; return std::string(); }},
        {{"--map", "FILE", "load a Tiled map as an extra room (repeatable)"}, "a file",
         [](LaunchOptions& o, const std::string&, const char* v) { o.maps.push_back(v); return std::string(); }},
        {{"--steps", "N", "run N steps, then exit"}, "a number",
         [](LaunchOptions& o, const std::string& n, const char* v) {
             return whole<std::int64_t>(n, v, 0, kMaxSteps, o.steps);
         }},
        {{"--inputs", "FILE", "play the input script FILE (headless, or replayed in a window)"}, "a file",
         [](LaunchOptions& o, const std::string&, const char* v) { o.inputs = v; return std::string(); }},
        {{"--record", "FILE", "record what the devices held to FILE (also headless, with --inputs)"}, "a file",
         [](LaunchOptions& o, const std::string&, const char* v) { o.record = v; return std::string(); }},
        {{"--replay", "FILE", "play the input script FILE in the window"}, "a file",
         [](LaunchOptions& o, const std::string&, const char* v) { o.replay = v; return std::string(); }},
        {{"--seed", "N", "seed of the random numbers (default 1)"}, "a number",
         [](LaunchOptions& o, const std::string& n, const char* v) {
             std::string err = whole<std::uint64_t>(n, v, 0, UINT64_MAX, o.seed);
             o.seed_given = err.empty();
             return err;
         }},
        {{"--data-dir", "DIR", "folder of the settings files"}, "a folder",
         [](LaunchOptions& o, const std::string&, const char* v) { o.data_dir = v; return std::string(); }},
        {{"--game-data", "DIR", "folder of the game's rooms, pictures and sounds"}, "a folder",
         [](LaunchOptions& o, const std::string&, const char* v) { o.game_data = v; return std::string(); }},
        {{"--trace", "FILE", "write one JSON object per step (JSON Lines)"}, "a file",
         [](LaunchOptions& o, const std::string&, const char* v) { o.trace = v; return std::string(); }},
        {{"--dump", "FILE", "write the same object once, at the end"}, "a file",
         [](LaunchOptions& o, const std::string&, const char* v) { o.dump = v; return std::string(); }},
        {{"--screenshot", "FILE", "save the canvas as PNG after the last step"}, "a file",
         [](LaunchOptions& o, const std::string&, const char* v) { o.screenshot = v; return std::string(); }},
        {{"--audio-out", "FILE", "write what the game plays as a WAV file (headless)"}, "a file",
         [](LaunchOptions& o, const std::string&, const char* v) { o.audio_out = v; return std::string(); }},
        {{"--audio-stems", "", "beside it, the music and the effects alone (.music.wav, .sfx.wav)"}, nullptr,
         [](LaunchOptions& o, const std::string&, const char*) { o.audio_stems = true; return std::string(); }},
        {{"--software", "", "use the software renderer"}, nullptr,
         [](LaunchOptions& o, const std::string&, const char*) { o.software = true; return std::string(); }},
        {{"--scale", "N", "window size as a multiple of 960x540"}, "a number",
         [](LaunchOptions& o, const std::string& n, const char* v) { return whole<int>(n, v, 1, kMaxScale, o.scale); }},
        {{"--touch-controls", "", "show the on-screen joystick and buttons on any system"}, nullptr,
         [](LaunchOptions& o, const std::string&, const char*) { o.touch_controls = true; return std::string(); }},
        {{"--mod", "DIR", "lay a mod's folder (manifest/, rooms/, pictures) over the game's data"}, "a folder",
         [](LaunchOptions& o, const std::string&, const char* v) { o.mods.push_back(v); return std::string(); }},
        {{"--check", "[DIR|FILE...]", "check a data or mod folder, or maps, and name every fault"}, nullptr,
         [](LaunchOptions& o, const std::string&, const char* v) {
             o.check = true;
             if (v) o.check_targets.push_back(v);
             return std::string();
         },
         true},
        {{"--watch", "", "reload rooms and pictures when their files change (window)"}, nullptr,
         [](LaunchOptions& o, const std::string&, const char*) { o.watch = true; return std::string(); }},
        {{"--list-kinds", "", "print what maps may place and set, as JSON"}, nullptr,
         [](LaunchOptions& o, const std::string&, const char*) { o.list_kinds = true; return std::string(); }},
        {{"--verify", "FILE", "replay a speedrun file headless; exit 0 only if its time matches"}, "a run file",
         [](LaunchOptions& o, const std::string&, const char* v) { o.verify = v; return std::string(); }},
        {{"--lss", "FILE", "with --verify, also write the run's splits as a LiveSplit file"}, "a file",
         [](LaunchOptions& o, const std::string&, const char* v) { o.lss = v; return std::string(); }},
    };
    return table;
}

}  // namespace

const std::vector<OptionInfo>& option_table() {
    static const std::vector<OptionInfo> infos = [] {
        std::vector<OptionInfo> v;
        for (const Option& o : options()) v.push_back(o.info);
        return v;
    }();
    return infos;
}

std::string usage_text() {
    std::string out = "usage: vantorra [options]\n";
    for (const OptionInfo& o : option_table()) {
        std::string left = o.name;
        if (*o.value) left += std::string(" ") + o.value;
        left.append(left.size() < kHelpColumn ? kHelpColumn - left.size() : 2, ' ');
        out += "  " + left + o.help + "\n";
    }
    return out;
}

ParsedArgs parse_args(int argc, const char* const* argv, LaunchOptions& o) {
    ParsedArgs r;
    auto fail = [&](const std::string& text) {
        r.exit_status = 2;
        r.err = "vantorra: " + text + "\n";
        return r;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            r.exit_status = 0;
            r.out = usage_text();
            return r;
        }
        const Option* opt = nullptr;
        for (const Option& c : options())
            if (a == c.info.name) opt = &c;
        if (!opt) {
            fail("unknown option '" + a + "'");
            r.err += usage_text();
            return r;
        }
        if (opt->takes_words) {
            opt->set(o, a, nullptr);
            while (i + 1 < argc && std::strncmp(argv[i + 1], "--", 2) != 0) opt->set(o, a, argv[++i]);
            continue;
        }
        const char* value = nullptr;
        if (opt->needs) {
            if (i + 1 >= argc) return fail(a + " needs " + opt->needs);
            value = argv[++i];
        }
        const std::string err = opt->set(o, a, value);
        if (!err.empty()) return fail(err);
    }
    return r;
}

}  // namespace vt
