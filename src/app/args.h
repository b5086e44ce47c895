// The command line: one table of options parses it and writes --help, so a
// new option cannot be missing from the help or described by a stale line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vt {

struct LaunchOptions {
    bool headless = false;
    bool software = false;
    std::string room;
    std::string door;
    std::vector<std::string> maps;
    std::int64_t steps = -1;
    std::string inputs, record, replay;
    std::uint64_t seed = 1;
    bool seed_given = false;
    std::string data_dir;
    std::string trace, dump, screenshot;
    std::string audio_out;
    bool audio_stems = false;
    std::string game_data;
    int scale = 1;
    bool touch_controls = false;
    std::string verify, lss;
    bool check = false;
    std::vector<std::string> check_targets;
    bool list_kinds = false;
    std::vector<std::string> mods;
    bool watch = false;
};

// One option as --help shows it.
struct OptionInfo {
    const char* name;   // "--room"
    const char* value;  // "NAME", or empty for a switch
    const char* help;
};

const std::vector<OptionInfo>& option_table();

// The help text, one line an option, from the table.
std::string usage_text();

struct ParsedArgs {
    // Set when the program ends here: 0 after --help, 2 for a bad command line.
    int exit_status = -1;
    std::string out;  // for standard output (--help)
    std::string err;  // for standard error (the fault, then for an unknown option the help)
    bool run() const { return exit_status < 0; }
};

ParsedArgs parse_args(int argc, const char* const* argv, LaunchOptions& o);

}  // namespace vt
