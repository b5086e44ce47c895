// The options screen, the audio screen and the key configuration: moving the
// highlight, the credits counter, the speedrun timer switch, volume steps and
// rebinding, and what each leaves in the settings file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/speedrun.h"
#include "audio/music.h"
#include "display/camera.h"
#include "engine/world.h"
#include "frontend/audioconfig.h"
#include "frontend/keyconfig.h"
#include "frontend/options.h"
#include "frontend/pause.h"
#include "frontend/peptitle.h"
#include "frontend/pressstart.h"
#include "frontend/settings.h"
#include "frontend/speedrunconfig.h"
#include "harness.h"
#include "platform/ini.h"
#include "platform/input.h"
#include "player/player.h"
#include "touch/touch_overlay.h"
#include "world/runstate.h"

namespace vt {
namespace {

constexpr int kZ = 90, kX = 88, kEscape = 27, kLeft = 37, kUp = 38, kRight = 39, kDown = 40;
constexpr int kJ = 74, kK = 75;

using IniText = std::map<std::string, std::map<std::string, std::string>>;

// A reader of its own, so the file is checked apart from the game's INI code.
IniText read_ini(const std::string& path) {
    IniText out;
    std::ifstream f(path);
    std::string line, section;
    auto trim = [](std::string s) {
        while (!s.empty() && (s.back() == ' ' || s.back() == '\r' || s.back() == '"')) s.pop_back();
        while (!s.empty() && (s.front() == ' ' || s.front() == '"')) s.erase(s.begin());
        return s;
    };
    while (std::getline(f, line)) {
        line = trim(line);
        if (line.empty()) continue;
        if (line.front() == '[') {
            section = line.substr(1, line.find(']') - 1);
            out[section];
            continue;
        }
        const auto eq = line.find('=');
        if (eq != std::string::npos) out[section][trim(line.substr(0, eq))] = trim(line.substr(eq + 1));
    }
    return out;
}

double number(const IniText& ini, const std::string& section, const std::string& key) {
    auto s = ini.find(section);
    if (s == ini.end()) return -999;
    auto k = s->second.find(key);
    return k == s->second.end() ? -999 : std::stod(k->second);
}

class OptionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        h.add_ascii_room("PP_1", {"..........", "A.........", "##########"});
        h.start("PP_1");
        h.step(2);
        World::log_sink() = [this](const std::string& line) { log.push_back(line); };
    }
    void TearDown() override {
        World::log_sink() = [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };
    }
    // As a player gets there: pause, wait for the menu, "OPTIONS".
    void open_options() {
        if (!the_pause()->pause) {
            tap(kEscape);
            h.step(50);
        }
        for (int taps = 0; the_pause()->select < 3; ++taps) {
            ASSERT_LT(taps, 10) << "the menu cursor never reached OPTIONS";
            tap(kDown);
        }
        tap(kZ);
        opt = the_options();
        ASSERT_NE(opt, nullptr);
    }
    void tap(int code) { h.tap(code); }
    std::vector<DrawnText> texts_of_next_step() {
        h.world().draw().take_texts();
        h.step();
        return h.world().draw().take_texts();
    }
    // The last text drawn at that height (and that x, when one is given).
    std::string text_at(double y, double x = -1) {
        std::string found;
        for (const DrawnText& t : texts_of_next_step())
            if (t.y == y && (x < 0 || t.x == x)) found = t.text;
        return found;
    }
    IniText file() { return read_ini(settings_path()); }

    test::Harness h;
    OptionsScreen* opt = nullptr;
    std::vector<std::string> log;
};

// ---------------------------------------------------------------- options

TEST_F(OptionsTest, HighlightStaysWithinTheFourEntries) {
    open_options();
    tap(kUp);
    EXPECT_EQ(opt->optionselect, 0);
    for (int i = 0; i < 5; ++i) tap(kDown);
    EXPECT_EQ(opt->optionselect, 3);
    tap(kUp);
    EXPECT_EQ(opt->optionselect, 2);
    std::vector<DrawnText> texts = texts_of_next_step();
    // The panel's heading comes first; the entries follow it in order.
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.front().text, "OPTIONS");
    texts.erase(texts.begin());
    const std::vector<std::pair<std::string, double>> want = {
        {"PORT CREDTIS", 100}, {"SPEEDRUN TIMER", 150}, {"Disabled", 200},
        {"REBIND BUTTONS", 250}, {"AUDIO CONFIG", 300}};
    ASSERT_GE(texts.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(texts[i].text, want[i].first);
        EXPECT_EQ(texts[i].y, want[i].second);
        EXPECT_EQ(texts[i].x, 480);
    }
}

TEST_F(OptionsTest, HintLinesNameTheBoundKeysOnBothScreens) {
    open_options();
    run().key_up = 87;     // W
    run().key_start = 80;  // P
    EXPECT_EQ(text_at(390), "[W] [DOWN] choose   [Z] select");
    EXPECT_EQ(text_at(430), "[LEFT] [RIGHT] timer   [P] back");
    EXPECT_EQ(text_at(480), "Press [X] to change the keys");
    for (int i = 0; i < 3; ++i) tap(kDown);
    ASSERT_EQ(opt->optionselect, 3);
    tap(kZ);  // AUDIO CONFIG
    ASSERT_TRUE(h.world().exists(kAudioConfig));
    EXPECT_EQ(text_at(440), "[W] [DOWN] choose   [LEFT] [RIGHT] change");
    EXPECT_EQ(text_at(480), "[P] save and go back");
}

TEST_F(OptionsTest, CreditsRunForEightyStepsAndIgnoreJumpsMeanwhile) {
    open_options();
    h.hold({kZ});
    h.step();  // step 1 of the credits
    h.release_all();
    EXPECT_EQ(opt->credits, 1);
    h.step(38);
    EXPECT_EQ(opt->credits, 1);  // step 39
    h.step();  // 40: forty tenths make 4 within the tolerance; the run-out begins
    EXPECT_EQ(opt->credits, 2);
    EXPECT_NEAR(opt->alphac.v, 3.9, 1e-9);
    h.hold({kZ});
    h.step();  // a jump during the run-out is ignored
    h.release_all();
    EXPECT_EQ(opt->credits, 2);
    h.step(37);
    EXPECT_EQ(opt->credits, 2);  // step 78
    h.step();  // 79: back at 0, so a jump in this step was still ignored
    EXPECT_EQ(opt->credits, 0);
    EXPECT_NEAR(opt->alphac.v, 0, 1e-9);
    h.hold({kZ});
    h.step();  // the 80th step after the first press: called up again
    EXPECT_EQ(opt->credits, 1);
}

TEST_F(OptionsTest, JumpDuringTheFadeInChangesNothing) {
    open_options();
    tap(kZ);
    h.step(5);
    const Real a = opt->alphac;
    tap(kZ);
    EXPECT_EQ(opt->credits, 1);
    EXPECT_NEAR(opt->alphac.v, a.v + 0.2, 1e-9);
}

TEST_F(OptionsTest, RebindButtonsRequestsTheTouchEditor) {
    open_options();
    tap(kDown);
    tap(kDown);
    EXPECT_EQ(opt->touch_edit_frames, 0);
    tap(kZ);
    EXPECT_EQ(opt->isinoptions, 1);
    EXPECT_EQ(opt->touch_edit_mode, 2);  // the overlay took the request over
    EXPECT_EQ(opt->touch_edit_frames, 2);
    h.step(2);
    EXPECT_EQ(opt->touch_edit_frames, 4);
    EXPECT_FALSE(h.world().exists(kKeyConfig));
}

// Without on-screen controls there is no layout to edit: the entry opens the
// key configuration, and leaving it comes back here.
TEST_F(OptionsTest, RebindButtonsWithoutTouchControlsOpensTheKeyConfiguration) {
    h.world().remove_all(kTouchOverlay);
    open_options();
    tap(kDown);
    tap(kDown);
    tap(kZ);
    EXPECT_EQ(opt->isinoptions, 0);
    EXPECT_EQ(opt->touch_edit_mode, 0);
    ASSERT_TRUE(h.world().exists(kKeyConfig));
    h.step(5);
    tap(kLeft);
    tap(kZ);
    EXPECT_FALSE(h.world().exists(kKeyConfig));
    EXPECT_EQ(the_options(), opt);
}

TEST_F(OptionsTest, EscapeClosesAndHandsBackThePausedWorldAsleep) {
    open_options();
    EXPECT_EQ(h.world().find(kPlayer), nullptr);
    tap(kEscape);
    EXPECT_FALSE(h.world().exists(kOptions));
    EXPECT_TRUE(the_pause()->pause);  // the menu stays open over a world still paused
    EXPECT_EQ(h.world().find(kPlayer), nullptr);
    EXPECT_EQ(h.world().find(kCamera), nullptr);
    EXPECT_NE(h.world().find(kMusic), nullptr);
}

// ---------------------------------------------------------------- the table

// Every switch of the option table, whatever the start-up load finds in the
// file: its value when the key holds a number in any form a hand may type,
// its default when the key is missing or holds no number. A section that is
// there is never completed, and a first start writes each switch with its
// default, in table order.
TEST_F(OptionsTest, EverySwitchOfTheTableLoadsItsValueOrItsDefault) {
    auto put = [](const std::string& text) { std::ofstream(settings_path(), std::ios::binary) << text; };
    std::vector<std::pair<std::string, std::string>> first_start;
    for (const OptionEntry& e : kOptionTable) {
        if (!e.key) continue;
        SCOPED_TRACE(e.key);
        ASSERT_NE(e.field, nullptr);
        const double other = e.def == 1 ? 0 : 1;
        const std::string k = e.key, v = other == 1 ? "1" : "0";
        struct Case {
            std::string options;
            double want;
        };
        const Case cases[] = {
            {k + "=" + v + "\n", other},
            {k + " = \"" + v + ".0\"\n", other},
            {"", e.def},
            {k + "=on\n", e.def},
            {k + "=\n", e.def},
        };
        for (const Case& c : cases) {
            put("[Options]\n" + c.options);
            run().*e.field = -5;
            settings_load();
            EXPECT_EQ(run().*e.field, c.want) << c.options;
            EXPECT_EQ(file().at("Options").size(), c.options.empty() ? 0u : 1u) << c.options;
        }
        first_start.emplace_back(k, platform::format_real(e.def));
    }
    std::remove(settings_path().c_str());
    settings_load();
    std::vector<std::pair<std::string, std::string>> written;
    std::ifstream f(settings_path());
    bool in_options = false;
    for (std::string line; std::getline(f, line);) {
        if (!line.empty() && line[0] == '[') in_options = line == "[Options]";
        else if (in_options && line.find('=') != std::string::npos)
            written.emplace_back(line.substr(0, line.find('=')), line.substr(line.find('=') + 1));
    }
    EXPECT_EQ(written, first_start);
}

// Every switch row: left and right save it at once (also when it does not
// change), by the bound keys and by the arrows, a tap on its line or its
// value turns it over, and the line under it says which. No other key of
// "Options" moves meanwhile.
TEST_F(OptionsTest, EverySwitchRowOfTheTableSwitchesAndSavesAtOnce) {
    open_options();
    run().key_left = 65;
    run().key_right = 68;
    auto tap_at = [&](double y) {
        h.touch(0, true, 480, y + 12);
        h.step();
        h.touch(0, false, 480, y + 12);
        h.step();
    };
    int switches = 0;
    for (int row = 0; row < option_row_count(); ++row) {
        const int i = option_row_entry(row);
        const OptionEntry& e = kOptionTable[i];
        if (!e.key) continue;
        SCOPED_TRACE(e.key);
        ++switches;
        ASSERT_GT(e.value_y, e.y) << "a switch row shows its state under it";
        for (int taps = 0; opt->optionselect != row; ++taps) {
            ASSERT_LT(taps, option_row_count()) << "the highlight never reached the row";
            tap(opt->optionselect < row ? kDown : kUp);
        }
        IniText others = file();
        others["Options"].erase(e.key);
        struct Press {
            std::function<void()> press;
            double want;
        };
        const Press presses[] = {
            {[&] { tap(68); }, 1}, {[&] { tap(kRight); }, 1}, {[&] { tap(65); }, 0},
            {[&] { tap(kLeft); }, 0}, {[&] { tap_at(e.value_y); }, 1}, {[&] { tap_at(e.y); }, 0},
        };
        for (const Press& p : presses) {
            log.clear();
            p.press();
            EXPECT_EQ(log, std::vector<std::string>{"option saved!"});
            EXPECT_EQ(number(file(), "Options", e.key), p.want);
            EXPECT_EQ(run().*e.field, p.want);
            EXPECT_EQ(opt->optionselect, row);
            EXPECT_EQ(text_at(e.value_y), p.want == 1 ? "Enabled" : "Disabled");
            IniText now = file();
            now["Options"].erase(e.key);
            EXPECT_EQ(now, others);
        }
        // A later screen shows what the file holds, not the run state.
        settings_write_option(e.key, 1);
        h.world().remove(opt);
        open_options();
        EXPECT_EQ(opt->shown[i], 1);
        EXPECT_EQ(run().*e.field, 0);
    }
    EXPECT_GT(switches, 0);
}

// ---------------------------------------------------------------- audio

TEST_F(OptionsTest, AudioStepsByTenthsWithinTheBoundsAndSavesOnClose) {
    open_options();
    for (int i = 0; i < 3; ++i) tap(kDown);
    tap(kZ);
    ASSERT_TRUE(h.world().exists(kAudioConfig));
    EXPECT_EQ(h.world().find(kAudioConfig)->depth, -7);
    EXPECT_EQ(text_at(250), "0.60");
    EXPECT_EQ(text_at(350), "0.80");

    // The options screen takes no input while the audio screen is open.
    EXPECT_EQ(opt->optionselect, 3);
    for (int i = 0; i < 6; ++i) tap(kLeft);
    EXPECT_EQ(run().musicvolume, 0);
    EXPECT_EQ(text_at(250), "0.00");
    tap(kLeft);
    EXPECT_EQ(run().musicvolume, 0);
    EXPECT_EQ(text_at(250), "0.00");
    EXPECT_EQ(opt->optionselect, 3);

    tap(kDown);
    tap(kRight);
    tap(kRight);
    EXPECT_EQ(run().sfxvolume, 1);
    tap(kRight);
    EXPECT_EQ(run().sfxvolume, 1);
    EXPECT_EQ(text_at(350), "1.00");
    tap(kUp);
    tap(kRight);
    EXPECT_EQ(run().musicvolume, 0.1);

    EXPECT_EQ(file().count("Music"), 0u);  // nothing written before closing
    tap(kEscape);
    EXPECT_FALSE(h.world().exists(kAudioConfig));
    EXPECT_TRUE(h.world().exists(kOptions));
    EXPECT_NEAR(number(file(), "Music", "Volume"), 0.1, 1e-9);
    EXPECT_NEAR(number(file(), "SFX", "Volume"), 1, 1e-9);
    // The next start reads them back.
    run().musicvolume = 0.6;
    run().sfxvolume = 0.8;
    settings_read_volumes();
    EXPECT_EQ(run().musicvolume, 0.1);
    EXPECT_EQ(run().sfxvolume, 1);

    // Back on the options screen, its keys work again.
    tap(kUp);
    EXPECT_EQ(opt->optionselect, 2);
}

// Hand-typed volumes between the tenths step to the bound, never past it.
TEST_F(OptionsTest, AudioVolumesOffTheTenthsStopAtTheBounds) {
    open_options();
    for (int i = 0; i < 3; ++i) tap(kDown);
    tap(kZ);
    ASSERT_TRUE(h.world().exists(kAudioConfig));
    run().musicvolume = 0.35;
    run().sfxvolume = 0.95;
    for (int i = 0; i < 5; ++i) tap(kLeft);
    EXPECT_EQ(run().musicvolume, 0);
    EXPECT_EQ(text_at(250), "0.00");
    tap(kDown);
    tap(kRight);
    EXPECT_EQ(run().sfxvolume, 1);
    EXPECT_EQ(text_at(350), "1.00");
    tap(kEscape);
    EXPECT_EQ(number(file(), "Music", "Volume"), 0);
    EXPECT_EQ(number(file(), "SFX", "Volume"), 1);
}

TEST_F(OptionsTest, AudioScreenIgnoresThePauseKeyForItsFirstFiveSteps) {
    open_options();
    for (int i = 0; i < 3; ++i) tap(kDown);
    h.hold({kZ});
    h.step();  // opened
    h.release_all();
    h.step(3);
    // The pad's Start acts on its press alone: pressed too early, holding it
    // on does not close the screen later; a new press does, and the options
    // below stay open however long the button is then held.
    h.pad_button(platform::pad::kStart, true);
    h.step();  // 4 steps after opening
    EXPECT_TRUE(h.world().exists(kAudioConfig));
    h.step(3);
    EXPECT_TRUE(h.world().exists(kAudioConfig));
    EXPECT_EQ(number(file(), "Music", "Volume"), -999);
    h.pad_button(platform::pad::kStart, false);
    h.step();
    h.pad_button(platform::pad::kStart, true);
    h.step();
    EXPECT_FALSE(h.world().exists(kAudioConfig));
    EXPECT_NE(number(file(), "Music", "Volume"), -999);
    h.step(6);  // a 100 ms press
    h.pad_button(platform::pad::kStart, false);
    h.step();
    EXPECT_TRUE(h.world().exists(kOptions));
}

TEST(VolumeText, TwoDecimalsAndNoNegativeZero) {
    EXPECT_EQ(volume_text(0.6), "0.60");
    EXPECT_EQ(volume_text(1), "1.00");
    EXPECT_EQ(volume_text(0.1 + 0.1 + 0.1), "0.30");
    EXPECT_EQ(volume_text(-1e-12), "0.00");
}

// ---------------------------------------------------------------- keys

class KeyConfigTest : public OptionsTest {
protected:
    void open_keys() {
        open_options();
        tap(kX);  // the attack key opens the key configuration
        keys = dynamic_cast<KeyConfig*>(h.world().find(kKeyConfig));
        ASSERT_NE(keys, nullptr);
        h.step(5);
    }
    std::string name_on_row(int row) { return text_at(50 + 50.0 * row, 580); }
    std::string pad_name_on_row(int row) { return text_at(50 + 50.0 * row, 760); }
    KeyConfig* keys = nullptr;
};

TEST_F(KeyConfigTest, RowsShowTheBindingsAndLeftJumpsToBack) {
    open_keys();
    EXPECT_EQ(opt->optionselect, 0);
    std::vector<std::string> names, labels;
    for (const DrawnText& t : texts_of_next_step()) {
        if (t.x == 580) names.push_back(t.text);
        if (t.x == 420) labels.push_back(t.text);
        if (t.x == 280) {
            EXPECT_EQ(t.text, "BACK");
        }
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"UP", "DOWN", "LEFT", "RIGHT", "JUMP", "ATTACK",
                                                 "DASH", "PAUSE"}));
    EXPECT_EQ(names, (std::vector<std::string>{"UP", "DOWN", "LEFT", "RIGHT", "Z", "X", "SHIFT",
                                                "ESCAPE"}));
    tap(kUp);
    EXPECT_EQ(keys->keyselect, 0);
    for (int i = 0; i < 9; ++i) tap(kDown);
    EXPECT_EQ(keys->keyselect, 7);
    tap(kLeft);
    EXPECT_EQ(keys->keyselect, -1);
    tap(kUp);
    EXPECT_EQ(keys->keyselect, -1);
    tap(kDown);
    EXPECT_EQ(keys->keyselect, 0);
    // The options screen below does not move with these keys.
    EXPECT_EQ(opt->optionselect, 0);
}

TEST_F(KeyConfigTest, ChosenRowIgnoresKeysFor5StepsThenTakesTheNextOne) {
    open_keys();
    for (int i = 0; i < 4; ++i) tap(kDown);
    ASSERT_EQ(keys->keyselect, 4);
    h.hold({kZ});
    h.step();  // JUMP chosen
    EXPECT_EQ(keys->selecting, 4);
    EXPECT_EQ(run().key_jump, -1);
    h.hold({});
    h.step(2);
    h.hold({kK});
    h.step();  // 4 steps after choosing: not taken
    EXPECT_EQ(run().key_jump, -1);
    EXPECT_EQ(name_on_row(4), "PRESS");  // step 5 runs here with K still held
    EXPECT_EQ(keys->selecting, 4);
    h.hold({kJ});
    h.step();
    EXPECT_EQ(run().key_jump, kJ);
    EXPECT_EQ(keys->selecting, -1);
    h.release_all();
    h.step();
    EXPECT_EQ(name_on_row(4), "J");
}

// A pad player rebinds the pad's side of a row by its buttons; B gives up on a
// waiting row (its key comes back) and then leaves, keeping the pad's buttons
// in "ControllerPress".
TEST_F(KeyConfigTest, ThePadRebindsItsOwnButtonsAndBLeaves) {
    open_keys();
    auto button = [&](int code) {
        h.pad_button(code, true);
        h.step();
        h.pad_button(code, false);
        h.step();
    };
    for (int i = 0; i < 4; ++i) button(platform::pad::kPadDown);
    ASSERT_EQ(keys->keyselect, 4);
    EXPECT_EQ(pad_name_on_row(4), "A");
    button(platform::pad::kFace1);
    EXPECT_EQ(keys->selecting, 4);
    EXPECT_EQ(pad_name_on_row(4), "PRESS");
    h.step(5);
    button(platform::pad::kFace4);
    EXPECT_EQ(keys->selecting, -1);
    EXPECT_EQ(run().key_jumpC, platform::pad::kFace4);
    EXPECT_EQ(run().key_jump, kZ);  // the keyboard's side is kept
    EXPECT_EQ(pad_name_on_row(4), "Y");

    button(platform::pad::kPadDown);
    button(platform::pad::kFace4);  // the new jump button chooses the row
    ASSERT_EQ(keys->selecting, 5);
    h.step(5);
    button(platform::pad::kFace2);
    EXPECT_EQ(keys->selecting, -1);
    EXPECT_EQ(run().key_attack, kX);
    EXPECT_EQ(run().key_attackC, platform::pad::kFace3);
    ASSERT_TRUE(h.world().exists(kKeyConfig));

    button(platform::pad::kFace2);
    EXPECT_FALSE(h.world().exists(kKeyConfig));
    EXPECT_TRUE(h.world().exists(kOptions));
    EXPECT_EQ(number(file(), "ControllerPress", "Jump"), platform::pad::kFace4);
    EXPECT_EQ(number(file(), "KeyPress", "Jump"), kZ);
}

TEST_F(KeyConfigTest, BackWritesSevenBindingsConfirmedWithTheNewJumpKey) {
    open_keys();
    struct Rebind {
        int row;
        int key;
    };
    // Jump to J, dash to K, pause to K; the pause key is not saved.
    for (const Rebind& r : {Rebind{4, kJ}, Rebind{6, kK}, Rebind{7, kK}}) {
        for (int taps = 0; keys->keyselect < r.row; ++taps) {
            ASSERT_LT(taps, 10) << "the cursor never reached row " << r.row;
            tap(kDown);
        }
        tap(r.row == 4 ? kZ : kJ);
        h.step(5);
        tap(r.key);
        ASSERT_EQ(*keyconfig_binding(r.row), r.key) << r.row;
    }
    EXPECT_EQ(run().key_start, kK);
    tap(kLeft);
    tap(kZ);  // the old jump key no longer confirms
    ASSERT_TRUE(h.world().exists(kKeyConfig));
    EXPECT_EQ(number(file(), "KeyPress", "Jump"), 90);
    tap(kJ);
    EXPECT_FALSE(h.world().exists(kKeyConfig));
    const IniText ini = file();
    const std::vector<std::pair<std::string, double>> want = {
        {"Up", 38}, {"Down", 40}, {"Left", 37}, {"Right", 39}, {"Jump", kJ}, {"Attack", 88},
        {"Dash", kK}};
    for (const auto& [key, code] : want) EXPECT_EQ(number(ini, "KeyPress", key), code) << key;
    EXPECT_EQ(ini.at("KeyPress").count("Start"), 0u);
    EXPECT_EQ(ini.at("KeyPress").count("Pause"), 0u);
    EXPECT_EQ(number(ini, "KeyPress", "Shoot"), 67);  // untouched
    // Back on the options screen, which takes input again.
    tap(kDown);
    EXPECT_EQ(opt->optionselect, 1);
}

// ---------------------------------------------------------------- title

TEST(OptionsOnTitle, KeepsTheTitleAsleepAndItsScreensAwake) {
    test::Harness h;
    h.add_room(load_tiled_map(std::string(VT_SOURCE_DATA_DIR) + "/rooms/Titlescreen.tmj"));
    h.start("Titlescreen");
    h.step(2);
    h.world().spawn(kOptions, 480, 270, -6);
    h.step(2);
    EXPECT_FALSE(h.world().exists(kPressStart));
    EXPECT_FALSE(h.world().exists(kPepTitle));
    EXPECT_FALSE(h.world().exists(kPlayer));
    for (KindRef kept : {kMusic, kCamera, kPause})
        EXPECT_TRUE(h.world().exists(kept)) << kept.name();
    h.world().spawn(kAudioConfig, 480, 270, -7);
    h.world().spawn(kKeyConfig, 480, 270, -7);
    h.step(2);
    EXPECT_TRUE(h.world().exists(kAudioConfig));
    EXPECT_TRUE(h.world().exists(kKeyConfig));
    EXPECT_FALSE(h.world().exists(kPressStart));
}

}  // namespace
}  // namespace vt

namespace vt {
namespace {

// Jump on the timer's entry opens the speedrun screen; its two switches are
// saved at once, its export writes nothing without a best run, and the
// options' own highlight and the timer stay as they were.
TEST_F(OptionsTest, JumpOnTheTimerOpensTheSpeedrunScreenWhoseSwitchesAreSavedAtOnce) {
    open_options();
    tap(kDown);
    ASSERT_EQ(opt->optionselect, 1);
    EXPECT_EQ(text_at(352, 480), "[Z] for splits and ghost");
    tap(kZ);
    ASSERT_TRUE(h.world().exists(kSpeedrunConfig));
    h.step(6);
    tap(kRight);  // splits by level
    EXPECT_EQ(number(file(), "Options", "Speedrun Splits"), 1);
    EXPECT_EQ(text_at(150), "By Level");
    tap(kDown);
    tap(kLeft);  // the ghost hidden
    EXPECT_EQ(number(file(), "Options", "Speedrun Ghost"), 0);
    EXPECT_EQ(text_at(250), "Hidden");
    tap(kDown);
    tap(kZ);
    EXPECT_EQ(text_at(350), "No best run yet");
    // The options screen neither moved nor switched the timer meanwhile.
    EXPECT_EQ(opt->optionselect, 1);
    EXPECT_EQ(number(file(), "Options", "Speedrun Timer"), 0);
    tap(kEscape);
    EXPECT_FALSE(h.world().exists(kSpeedrunConfig));
    EXPECT_TRUE(h.world().exists(kOptions));
    speedrun_options_load();
    EXPECT_TRUE(speedrun_options().by_level);
    EXPECT_FALSE(speedrun_options().ghost);
}

// The speedrun screen gives the cues every other menu gives: the choose cue
// as it opens, the move cue on each change of row, the back cue as it goes.
TEST_F(OptionsTest, TheSpeedrunScreenSoundsLikeTheOtherMenus) {
    open_options();
    tap(kDown);
    auto started = [&] { return h.world().audio().take_started(); };
    auto has = [](const std::vector<std::string>& v, const char* name) {
        return std::find(v.begin(), v.end(), name) != v.end();
    };
    started();
    tap(kZ);
    ASSERT_TRUE(h.world().exists(kSpeedrunConfig));
    EXPECT_TRUE(has(started(), "sfx_menuchoose"));
    h.step(6);
    started();
    tap(kDown);
    EXPECT_TRUE(has(started(), "sfx_menumove"));
    tap(kEscape);
    ASSERT_FALSE(h.world().exists(kSpeedrunConfig));
    EXPECT_TRUE(has(started(), "sfx_menuback"));
}

// By touch alone: the line under the entries opens the screen, a tap on a
// switch's value turns it over, the foot line goes back.
TEST_F(OptionsTest, TheSpeedrunScreenIsReachedAndWorkedByTouch) {
    open_options();
    auto tap_at = [&](double x, double y) {
        h.touch(0, true, x, y);
        h.step();
        h.touch(0, false, x, y);
        h.step();
    };
    tap_at(480, 360);
    ASSERT_TRUE(h.world().exists(kSpeedrunConfig));
    h.step(6);
    EXPECT_EQ(text_at(250), "Shown");
    tap_at(480, 262);
    EXPECT_EQ(text_at(250), "Hidden");
    EXPECT_EQ(number(file(), "Options", "Speedrun Ghost"), 0);
    EXPECT_EQ(text_at(480), "Tap here to go back");
    tap_at(480, 490);
    EXPECT_FALSE(h.world().exists(kSpeedrunConfig));
    EXPECT_TRUE(h.world().exists(kOptions));
}

}  // namespace
}  // namespace vt
