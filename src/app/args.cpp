/*
 * Turns the program's arguments into a LaunchOptions by looking words up in a static table whose
 * rows hold an option's help beside a pointer to the member it sets, or beside a function that
 * checks a number first. parse_args walks the words from left to right and stops at --help or the
 * first fault, leaving in the options what earlier words had set. usage_text lays out the same
 * rows by way of option_table, which hands out the help part alone. Both tables are built on first
 * use and stay until the program ends, so references into them hold.
 */
#include "app/args.h"

#include <charconv>
#include <cstring>
#include <string_view>

namespace vt {

namespace {

// Steps a run may ask for: as many as an input script may hold.
constexpr std::int64_t kMaxSteps = 1'000'000'000'000;
// At 16 the 960x540 window would be 15360 by 8640.
constexpr int kMaxScale = 16;
// Where the help's descriptions begin, past "  " and the option's name.
constexpr std::size_t kHelpColumn = 20;

// A number's option checks its value; a fault comes back as the text to
// show, else "".
using Setter = std::string (*)(LaunchOptions& o, const std::string& name, const char* value);

// What an option sets: one of a switch, a text, a list it adds to, or a
// value it checks.
struct Option {
    // parse_args compares info.name with the whole word, so "--steps 5" is understood and
    // "--steps=5" is an unknown option.
    OptionInfo info;
    // A row without a flag must fill this in: it is appended to a std::string, which a null
    // pointer would break.
    const char* needs = nullptr;  // what a missing value is called; none for a switch
    // parse_args tries flag, then text, then list, and calls set when those three are null. A new
    // row therefore needs at least one of the four.
    bool LaunchOptions::*flag = nullptr;
    std::string LaunchOptions::*text = nullptr;
    std::vector<std::string> LaunchOptions::*list = nullptr;
    // A plain function pointer, so a lambda in the table converts to it only while it captures
    // nothing.
    Setter set = nullptr;
};

// A whole number in [lo, hi], all of the text.
template <typename Int>
std::string whole(const std::string& name, const char* text, Int lo, Int hi, Int& out) {
    Int v{};
    const char* end = text + std::strlen(text);
    // from_chars skips no spaces and takes no plus sign, nor a minus for an unsigned type. Digits
    // too large for Int give an error instead of wrapping, and "12x" stops at the x, short of end.
    const auto r = std::from_chars(text, end, v);
    // For --scale the range is 1 to 16: "17" parses as a number but is refused here, and the
    // message names both limits.
    if (r.ec != std::errc() || r.ptr != end || v < lo || v > hi)
        return name + " takes a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) +
               ", not '" + text + "'";
    // Written last, so a refused value leaves the option as it was.
    out = v;
    return "";
}

using O = LaunchOptions;

// The order of the rows is the order of the help. parse_args keeps a pointer to a row, which holds
// because the vector is const once built.
const std::vector<Option>& options() {
    static const std::vector<Option> table = {
        {.info = {"--headless", "", "run without window or sound device, as fast as possible"}, .flag = &O::headless},
        {.info = {"--room", "NAME", "enter room NAME instead of Init (or the room of a map file)"},
         .needs = "a room name", .text = &O::room},
        {.info = {"--door", "L", "arrival door letter in that room (default A)"}, .needs = "a door letter",
         .text = &O::door},
        {.info = {"--map", "FILE", "load a Tiled map as an extra room (repeatable)"}, .needs = "a file",
         .list = &O::maps},
        {.info = {"--steps", "N", "run N steps, then exit"}, .needs = "a number",
         .set = [](O& o, const std::string& n, const char* v) { return whole<std::int64_t>(n, v, 0, kMaxSteps, o.steps); }},
        {.info = {"--inputs", "FILE", "play the input script FILE (headless, or replayed in a window)"},
         .needs = "a file", .text = &O::inputs},
        {.info = {"--record", "FILE", "record what the devices held to FILE (also headless, with --inputs)"},
         .needs = "a file", .text = &O::record},
        {.info = {"--replay", "FILE", "play the input script FILE in the window"}, .needs = "a file",
         .text = &O::replay},
        {.info = {"--seed", "N", "seed of the random numbers (default 1)"}, .needs = "a number",
         .set = [](O& o, const std::string& n, const char* v) {
             std::string err = whole<std::uint64_t>(n, v, 0, UINT64_MAX, o.seed);
             // Set from the outcome and not from the value, so a seed typed as 1, the same as the
             // default, still counts as given.
             o.seed_given = err.empty();
             return err;
         }},
        {.info = {"--data-dir", "DIR", "folder of the settings files"}, .needs = "a folder", .text = &O::data_dir},
        {.info = {"--game-data", "DIR", "folder of the game's rooms, pictures and sounds"}, .needs = "a folder",
         .text = &O::game_data},
        {.info = {"--trace", "FILE", "write one JSON object per step (JSON Lines)"}, .needs = "a file",
         .text = &O::trace},
        {.info = {"--dump", "FILE", "write the same object once, at the end"}, .needs = "a file", .text = &O::dump},
        {.info = {"--screenshot", "FILE", "save the canvas as PNG after the last step"}, .needs = "a file",
         .text = &O::screenshot},
        {.info = {"--audio-out", "FILE", "write what the game plays as a WAV file (headless)"}, .needs = "a file",
         .text = &O::audio_out},
        {.info = {"--audio-stems", "", "beside it, the music and the effects alone (.music.wav, .sfx.wav)"},
         .flag = &O::audio_stems},
        {.info = {"--software", "", "use the software renderer"}, .flag = &O::software},
        {.info = {"--scale", "N", "window size as a multiple of 960x540"}, .needs = "a number",
         .set = [](O& o, const std::string& n, const char* v) { return whole<int>(n, v, 1, kMaxScale, o.scale); }},
        {.info = {"--touch-controls", "", "show the on-screen joystick and buttons on any system"},
         .flag = &O::touch_controls},
        {.info = {"--mod", "DIR", "lay a mod's folder (manifest/, rooms/, pictures) over the game's data"},
         .needs = "a folder", .list = &O::mods},
        // Takes every word up to the next option, and may take none.
        {.info = {"--check", "[DIR|FILE...]", "check a data or mod folder, or maps, and name every fault"},
         .flag = &O::check, .list = &O::check_targets},
        {.info = {"--watch", "", "reload rooms and pictures when their files change (window)"}, .flag = &O::watch},
        {.info = {"--list-kinds", "", "print what maps may place and set, as JSON"}, .flag = &O::list_kinds},
        {.info = {"--verify", "FILE", "replay a speedrun file headless; exit 0 only if its time matches"},
         .needs = "a run file", .text = &O::verify},
        {.info = {"--lss", "FILE", "with --verify, also write the run's splits as a LiveSplit file"},
         .needs = "a file", .text = &O::lss},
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
        // A switch has an empty text here, not a null pointer; the test reads its first character.
        if (*o.value) left += std::string(" ") + o.value;
        // "--room NAME" is 11 characters and gets 9 spaces to reach column 20. "--check
        // [DIR|FILE...]" is 21, already past it, and gets 2 so that the description stays apart.
        left.append(left.size() < kHelpColumn ? kHelpColumn - left.size() : 2, ' ');
        out += "  " + left + o.help + "\n";
    }
    return out;
}

ParsedArgs parse_args(int argc, const char* const* argv, LaunchOptions& o) {
    ParsedArgs r;
    // Returns a copy of r. The unknown option case ignores that copy and adds the help to r itself
    // before returning it.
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
        // A bare word such as a file name ends here too, unless an option before it has taken it.
        if (!opt) {
            fail("unknown option '" + a + "'");
            r.err += usage_text();
            return r;
        }
        // Comes before the test for a missing value, since a switch may be the last word and has
        // no needs text. After "--check a b --watch" the index stands on b, and the outer loop
        // moves on to --watch.
        if (opt->flag) {
            o.*(opt->flag) = true;
            // A switch with a list (--check) takes the words up to the next option.
            if (opt->list)
                while (i + 1 < argc && std::strncmp(argv[i + 1], "--", 2) != 0) (o.*(opt->list)).push_back(argv[++i]);
            continue;
        }
        if (i + 1 >= argc) return fail(a + " needs " + opt->needs);
        // The next word is the value whatever it looks like. Given twice, a text or number keeps
        // the later value, while a list keeps both.
        const char* value = argv[++i];
        if (opt->text) o.*(opt->text) = value;
        else if (opt->list) (o.*(opt->list)).push_back(value);
        else if (const std::string err = opt->set(o, a, value); !err.empty()) return fail(err);
    }
    return r;
}

}  // namespace vt
