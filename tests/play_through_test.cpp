// Both shipped full-run scripts played by the game itself, headless, and what
// a player would hear along the way read back from the trace.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/system.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

const fs::path kRuns = fs::path(VT_TEST_FIXTURES).parent_path() / "runs";
const fs::path kData = fs::path(VT_TEST_FIXTURES).parent_path().parent_path() / "data";

struct Script {
    std::string start;
    std::int64_t steps = 1;
};

Script read_script(const fs::path& p) {
    Script s;
    std::ifstream in(p);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("# room ", 0) == 0) s.start = line.substr(7, line.find_first_of(" \t", 7) - 7);
        if (line.empty() || line[0] == '#') continue;
        s.steps += std::stoll(line);
    }
    return s;
}

// Plays a script and returns its trace, one object a step.
std::vector<json> play(const fs::path& script) {
    const Script s = read_script(script);
    const fs::path dir = vt::platform::make_temp_dir("vt_play_" + script.stem().string() + "_");
    if (dir.empty()) {
        ADD_FAILURE() << "no temporary folder";
        return {};
    }
    const fs::path trace = dir / "trace.jsonl";
    std::ostringstream cmd;
    cmd << '"' << VT_GAME_BINARY << "\" --headless --room " << s.start << " --steps " << s.steps
        << " --inputs \"" << script.string() << "\" --trace \"" << trace.string() << "\" --data-dir \""
        << (dir / "save").string() << "\" --game-data \"" << kData.string() << "\" > \""
        << (dir / "log").string() << "\" 2>&1";
    std::vector<json> out;
    if (vt::platform::run_command(cmd.str()) != 0) {
        ADD_FAILURE() << "the game stopped playing " << script;
        return out;
    }
    {
        std::ifstream in(trace);
        std::string line;
        while (std::getline(in, line)) out.push_back(json::parse(line));
    }
    // Closed first: Windows refuses to remove a file that is still open.
    std::error_code ec;
    fs::remove_all(dir, ec);
    return out;
}

TEST(PlayThrough, EveryRoomOfBothRunsHearsItsTrack) {
    const fs::path scripts[] = {kRuns / "tutorial.txt", kRuns / "butcher.txt"};
    for (const fs::path& script : scripts) {
        SCOPED_TRACE(script.filename().string());
        ASSERT_TRUE(fs::exists(script));
        const std::vector<json> trace = play(script);
        ASSERT_GT(trace.size(), 1000u);
        std::string reported;  // one failure a room is enough to read
        for (const json& t : trace) {
            const std::string room = t["room"];
            const json& m = t["music"];
            // The first three seconds of a room belong to its cross-fades.
            if (t["step"].get<std::int64_t>() < 180 || m.is_null() || m["gain"].is_null()) continue;
            if (m["paused"].get<bool>()) continue;
            // The butcher_4 scene hands the room to the drone on purpose.
            if (room == "butcher_4" && m["musSlowdown"].get<double>() == 1) continue;
            const double heard = m["master"].get<double>() * m["gain"].get<double>();
            const double wanted = 0.3 * m["volume"].get<double>();
            if (heard < wanted && reported != room) {
                reported = room;
                ADD_FAILURE() << room << " step " << t["step"] << ": " << m["mus"] << " heard at "
                              << heard << " (master " << m["master"] << ", gain " << m["gain"]
                              << ", slowdown " << m["musSlowdown"] << "), wanted " << wanted;
            }
        }
    }
}

}  // namespace
