/*
 * Checks how key and pad bindings, options, volumes and trophies pass between the INI file and the
 * global state behind run(). A fixture test starts with a fresh run whose data folder does not
 * exist yet, may plant file text with put(), calls the settings functions, and then looks at the
 * run's fields, the file's text, or both. Because that state is global, a test that must prove a
 * value came from the file calls new_run() and sets data_dir again before reading. The last test
 * uses the harness instead of the fixture, since loading also switches the window.
 */
#include "frontend/settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "harness.h"
#include "write_faults.h"
#include "world/runstate.h"

namespace fs = std::filesystem;
using namespace vt;

namespace {

using Keys = std::vector<std::pair<std::string, std::string>>;
using Sections = std::vector<std::pair<std::string, Keys>>;

// A reader of its own, so the file's text is checked independently of the
// game's INI class.
Sections parse_ini_text(const std::string& text) {
    Sections out;
    std::istringstream in(text);
    std::string line;
    // Strips '\r' as well as spaces, since the text is read in binary mode and getline would leave
    // it at the end of a CRLF line.
    auto trim = [](std::string s) {
        while (!s.empty() && (s.back() == ' ' || s.back() == '\r')) s.pop_back();
        while (!s.empty() && s.front() == ' ') s.erase(s.begin());
        return s;
    };
    while (std::getline(in, line)) {
        line = trim(line);
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        if (line.front() == '[' && line.back() == ']') {
            // A repeated header opens a second entry instead of merging into the first, so a
            // section written twice shows up in the size checks.
            out.emplace_back(line.substr(1, line.size() - 2), Keys{});
            continue;
        }
        auto eq = line.find('=');
        // Fails the test but goes on reading, so one stray line does not hide the rest. The empty
        // check also protects out.back() below from a key that comes before any header.
        if (eq == std::string::npos || out.empty()) {
            ADD_FAILURE() << "stray line: " << line;
            continue;
        }
        // Splits at the first '=' only and keeps file order, repeated keys and quotes, so the
        // comparisons below are strict about order too.
        out.back().second.emplace_back(trim(line.substr(0, eq)), trim(line.substr(eq + 1)));
    }
    return out;
}

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        new_run();
        // One folder per test name, so the tests of this fixture do not see each other's files.
        dir_ = fs::temp_directory_path() /
               ("vt_settings_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an interrupted earlier run may have left; a stale file would spoil the
        // first-start tests.
        fs::remove_all(dir_);
        // The folder itself is missing on a first start.
        run().data_dir = (dir_ / "data").string();
    }
    void TearDown() override {
        fs::remove_all(dir_);
        new_run();
    }
    // Must name the same folder that SetUp gives to data_dir, or the tests would look at a file
    // the settings never touch.
    std::string file() const { return (dir_ / "data" / "saveDataVT.ini").string(); }
    void put(const std::string& text) {
        // SetUp leaves the folder missing and ofstream does not create one.
        fs::create_directories(dir_ / "data");
        std::ofstream(file(), std::ios::binary) << text;
    }
    // Gives an empty string when there is no file.
    std::string text() const {
        std::ifstream f(file(), std::ios::binary);
        std::stringstream ss;
        ss << f.rdbuf();
        return ss.str();
    }

    fs::path dir_;
};

TEST_F(SettingsTest, FirstStartWritesExactlyTheThreeDefaultSections) {
    run().key_jump = 1;  // anything the load must replace
    settings_load();
    const Keys keys = {
        {"Up", "38"},  {"Down", "40"},  {"Left", "37"},  {"Right", "39"},
        {"Jump", "90"}, {"Attack", "88"}, {"Dash", "16"}, {"Shoot", "67"},
        {"Up2", "87"}, {"Down2", "83"}, {"Left2", "65"}, {"Right2", "68"},
        {"Jump2", "81"}, {"Attack2", "84"}, {"Dash2", "82"}, {"Shoot2", "69"},
    };
    const Keys pad = {
        {"Up", "32781"},   {"Down", "32782"},   {"Left", "32783"},  {"Right", "32784"},
        {"Jump", "32769"}, {"Attack", "32771"}, {"Dash", "32774"},  {"Shoot", "32770"},
        {"Up2", "32781"},  {"Down2", "32782"},  {"Left2", "32783"}, {"Right2", "32784"},
        {"Jump2", "32769"}, {"Attack2", "32771"}, {"Dash2", "32774"}, {"Shoot2", "32770"},
    };
    const Sections expect = {
        {"KeyPress", keys},
        {"ControllerPress", pad},
        {"Options", {{"Fullscreen", "0"}, {"Speedrun Timer", "0"}}},
    };
    // Switches added to the options later follow these two (the options
    // tests check each against its table).
    Sections got = parse_ini_text(text());
    // Cuts Options down to its first two keys only when the section count is right, which also
    // keeps back() off an empty list; a wrong count is left for the comparison to report.
    if (got.size() == expect.size() && got.back().second.size() > 2) got.back().second.resize(2);
    EXPECT_EQ(got, expect);

    const RunState& r = run();
    // The ninth value of each list, the pause binding, has no key in the sections above: it is set
    // by the load without being written.
    EXPECT_EQ(std::vector<int>({r.key_up, r.key_down, r.key_left, r.key_right, r.key_jump,
                                r.key_attack, r.key_dash, r.key_shoot, r.key_start}),
              std::vector<int>({38, 40, 37, 39, 90, 88, 16, 67, 27}));
    EXPECT_EQ(std::vector<int>({r.key_upC, r.key_downC, r.key_leftC, r.key_rightC, r.key_jumpC,
                                r.key_attackC, r.key_dashC, r.key_shootC, r.key_startC}),
              std::vector<int>({32781, 32782, 32783, 32784, 32769, 32771, 32774, 32770, 32778}));
    EXPECT_EQ(r.fullscreen, 0);
    EXPECT_EQ(r.speedruntimer, 0);

    // A second start finds everything in place and leaves the text alone.
    const std::string first = text();
    settings_load();
    EXPECT_EQ(text(), first);
}

TEST_F(SettingsTest, AnExistingSectionIsNeverCompleted) {
    // Only Jump is present: the other keys must take their defaults in the run state while the
    // section in the file stays as it was. The two absent sections are added after it.
    const std::string hand = "[KeyPress]\nJump = 75\n";
    put(hand);
    settings_load();
    const Sections s = parse_ini_text(text());
    ASSERT_FALSE(s.empty());
    EXPECT_EQ(s[0], (std::pair<std::string, Keys>{"KeyPress", {{"Jump", "75"}}}));
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[1].first, "ControllerPress");
    EXPECT_EQ(s[2].first, "Options");

    const RunState& r = run();
    EXPECT_EQ(r.key_jump, 75);
    EXPECT_EQ(std::vector<int>({r.key_up, r.key_down, r.key_left, r.key_right, r.key_attack,
                                r.key_dash, r.key_shoot}),
              std::vector<int>({38, 40, 37, 39, 88, 16, 67}));
}

TEST_F(SettingsTest, ReadsOptionsTrophiesAndHandEditedValues) {
    // Covers a quoted number, a value that is no number, spaces around a number, and 1.0 read as
    // 1.
    put("[KeyPress]\nUp=\"87\"\nDown=abc\nLeft= 65 \n"
        "[ControllerPress]\nJump=32770\n"
        "[Options]\nFullscreen=1\nSpeedrun Timer=1.0\n"
        "[Trophies]\nhalloween=1\nvuder2=1\nsecret=0\n");
    // Planted so that a load which merely skipped the pause bindings would leave 5 and fail.
    run().key_start = 5;
    run().key_startC = 5;
    settings_load();
    const RunState& r = run();
    EXPECT_EQ(r.key_up, 87);
    EXPECT_EQ(r.key_down, 40);  // not a number: the default
    EXPECT_EQ(r.key_left, 65);
    EXPECT_EQ(r.key_jumpC, 32770);
    EXPECT_EQ(r.key_start, 27);  // the pause bindings never come from the file
    EXPECT_EQ(r.key_startC, 32778);
    EXPECT_EQ(r.fullscreen, 1);
    EXPECT_EQ(r.speedruntimer, 1);
    EXPECT_EQ(r.trophies_halloween, 1);
    EXPECT_EQ(r.trophies_vuder2, 1);
    EXPECT_EQ(r.trophies_tut1, 0);
    EXPECT_EQ(r.trophies_secret, 0);
}

TEST_F(SettingsTest, VolumesRoundTripThroughTheAudioScreen) {
    settings_read_volumes();  // no file yet
    EXPECT_EQ(run().musicvolume, 0.6);
    EXPECT_EQ(run().sfxvolume, 0.8);
    EXPECT_EQ(run().menuvolume, 0.6);

    settings_load();
    // The sliders move in steps of 0.1, which leaves binary noise behind.
    run().musicvolume = 0.6 - 0.1 - 0.1 - 0.1;
    // The checks below compare exactly, so they pass only if the noise is gone after the round
    // trip.
    run().sfxvolume = 0.8 + 0.1 + 0.1;
    settings_write_volumes();
    new_run();
    run().data_dir = (dir_ / "data").string();
    settings_read_volumes();
    EXPECT_EQ(run().musicvolume, 0.3);
    EXPECT_EQ(run().sfxvolume, 1);
    // The menu volume has no section of its own; it takes the music's value.
    EXPECT_EQ(run().menuvolume, 0.3);

    const Sections s = parse_ini_text(text());
    // Three sections from settings_load, then Music and SFX appended in that order.
    ASSERT_EQ(s.size(), 5u);
    EXPECT_EQ(s[3], (std::pair<std::string, Keys>{"Music", {{"Volume", "0.3"}}}));
    EXPECT_EQ(s[4], (std::pair<std::string, Keys>{"SFX", {{"Volume", "1"}}}));
}

TEST_F(SettingsTest, VolumesBeyondTheirRangeReadAsItsEnds) {
    struct Case { const char* music; const char* sfx; double want_music, want_sfx; };
    // Music and SFX overshoot in both directions, with 0.7 as a value in range that must come
    // through unchanged. The huge exponents would not fit an integer type, so limiting has to
    // happen before any such conversion.
    for (const Case& c : {Case{"1e60", "-3", 1, 0}, Case{"1e308", "0.7", 1, 0.7}, Case{"-1e300", "2", 0, 1}}) {
        put(std::string("[Music]\nVolume=") + c.music + "\n[SFX]\nVolume=" + c.sfx + "\n");
        settings_read_volumes();
        EXPECT_EQ(run().musicvolume, c.want_music) << c.music;
        EXPECT_EQ(run().menuvolume, c.want_music) << c.music;
        EXPECT_EQ(run().sfxvolume, c.want_sfx) << c.sfx;
        // What the audio screen then writes is a plain number again.
        settings_write_volumes();
        const Sections s = parse_ini_text(text());
        ASSERT_EQ(s.size(), 2u);
        EXPECT_EQ(s[0].second[0].second, c.want_music == 1 ? "1" : "0");
    }
}

TEST_F(SettingsTest, KeyConfigurationWritesTheSevenKeyboardAndPadBindingsOnly) {
    put("[KeyPress]\nShoot=67\n[Options]\nFullscreen=0\n");
    RunState& r = run();
    r.key_up = 87;
    r.key_down = 83;
    r.key_left = 65;
    r.key_right = 68;
    r.key_jump = 75;
    r.key_attack = 74;
    r.key_dash = 76;
    r.key_start = 80;  // a rebound pause key lasts only for this run
    // Differs from the file's 67, which must survive because Shoot is not among the seven written.
    r.key_shoot = 1;
    r.key_jumpC = 32772;
    r.key_startC = 32777;  // the pad's pause is not among the bindings kept
    settings_write_key_bindings();
    const Sections s = parse_ini_text(text());
    ASSERT_EQ(s.size(), 3u);
    // Shoot keeps its place at the front and the new keys follow it in writing order.
    EXPECT_EQ(s[0].second, (Keys{{"Shoot", "67"}, {"Up", "87"}, {"Down", "83"}, {"Left", "65"},
                                 {"Right", "68"}, {"Jump", "75"}, {"Attack", "74"}, {"Dash", "76"}}));
    // The missing section is appended after Options, hence index 2. Its untouched bindings are the
    // defaults of a new run, as settings_load has not been called here.
    EXPECT_EQ(s[2].first, "ControllerPress");
    EXPECT_EQ(s[2].second, (Keys{{"Up", "32781"}, {"Down", "32782"}, {"Left", "32783"},
                                 {"Right", "32784"}, {"Jump", "32772"}, {"Attack", "32771"},
                                 {"Dash", "32774"}}));

    // With a fresh run, 75 and 32772 can only come from the file, while both pause bindings fall
    // back to their defaults.
    new_run();
    run().data_dir = (dir_ / "data").string();
    settings_load();
    EXPECT_EQ(run().key_jump, 75);
    EXPECT_EQ(run().key_start, 27);
    EXPECT_EQ(run().key_jumpC, 32772);
    EXPECT_EQ(run().key_startC, 32778);
}

TEST_F(SettingsTest, DisclaimerAndOptionsReadTheFileNotTheRunState) {
    JumpCodes none = settings_read_jump_codes();
    EXPECT_EQ(none.key, 90);
    EXPECT_EQ(none.pad, 32769);
    EXPECT_EQ(settings_read_option("Speedrun Timer", 0), 0);
    EXPECT_FALSE(fs::exists(file()));  // reads never create the file

    put("[KeyPress]\nJump=75\n[ControllerPress]\nJump=32770\n");
    // Set apart from the file's 75, so the result shows which of the two was read.
    run().key_jump = 1;
    JumpCodes j = settings_read_jump_codes();
    EXPECT_EQ(j.key, 75);
    EXPECT_EQ(j.pad, 32770);

    // The planted file has no Options section, so this write has to add it.
    settings_write_option("Speedrun Timer", 1);
    EXPECT_EQ(settings_read_option("Speedrun Timer", 0), 1);
    settings_write_option("Speedrun Timer", 0);
    EXPECT_EQ(settings_read_option("Speedrun Timer", 0), 0);
}

TEST_F(SettingsTest, ATrophyIsRecordedOnce) {
    settings_load();
    EXPECT_EQ(settings_read_trophy("halloween"), 0);
    EXPECT_TRUE(settings_record_trophy("halloween"));
    const std::string after_first = text();
    EXPECT_FALSE(settings_record_trophy("halloween"));
    EXPECT_EQ(text(), after_first);
    EXPECT_EQ(settings_read_trophy("halloween"), 1);
    // An empty name is refused, and the single key checked below shows that nothing was stored for
    // it.
    EXPECT_FALSE(settings_record_trophy(""));

    const Sections s = parse_ini_text(text());
    ASSERT_EQ(s.size(), 4u);
    EXPECT_EQ(s[3], (std::pair<std::string, Keys>{"Trophies", {{"halloween", "1"}}}));
}

TEST_F(SettingsTest, AFailedTrophyWriteIsNotReportedAsRecorded) {
    put("[Options]\nFullscreen=0\n");
    {
        // Lives only for this block, so the fault is over before the file is read back. The old
        // text must then be whole, neither emptied nor half replaced.
        test::FailingWrites full_disk(file());  // the replacement cannot be written
        EXPECT_FALSE(settings_record_trophy("tutorial1"));
    }
    EXPECT_EQ(text(), "[Options]\nFullscreen=0\n");
}

// In the first three cases the window starts opposite to the expected state, so a load that left
// it alone would fail. In the last it starts windowed and 0.5 must not switch it.
TEST(SettingsWindow, TheStartUpLoadSwitchesTheWindowToMatchFullscreen) {
    struct Case {
        const char* file;
        bool was_fullscreen;
        bool expect;
    } cases[] = {
        {"[Options]\nFullscreen=1\n", false, true},
        {"[Options]\nFullscreen=0\n", true, false},
        {"", true, false},                            // first start: windowed
        {"[Options]\nFullscreen=0.5\n", false, false},  // only exactly 1 means full screen
    };
    for (const auto& c : cases) {
        test::Harness h;
        // An empty string means no file is written at all, which makes that case a first start.
        // The harness has to exist before this, as data_dir is read from its run.
        if (*c.file) std::ofstream(run().data_dir + "/saveDataVT.ini", std::ios::binary) << c.file;
        h.platform().window().set_fullscreen(c.was_fullscreen);
        settings_load();
        EXPECT_EQ(h.platform().window().fullscreen(), c.expect) << c.file;
    }
}

}  // namespace
