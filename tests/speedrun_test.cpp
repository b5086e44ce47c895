// Speedrun mode in a small headless game: splits against the rooms entered,
// personal bests and best segments over several attempts, the ghost, the
// run files (damaged ones kept aside), the splits file read back and the
// score posted to the service.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "app/journal.h"
#include "app/lss.h"
#include "app/runfile.h"
#include "app/speedrun.h"
#include "display/tutorialtimer.h"
#include "engine/world.h"
#include "frontend/speedrunconfig.h"
#include "fixtures/gamejolt/fake_service.h"
#include "harness.h"
#include "online/gamejolt.h"
#include "platform/files.h"
#include "platform/system.h"
#include "world/flow.h"
#include "world/runstate.h"

namespace vt {

// Plays short runs by moving a headless game from room to room and letting a Speedrun look at the
// world after each step, then compares its splits, bests, panel, ghost and files with clock
// readings taken on the way. The fixture's start puts the rooms and options in place and must come
// before step, enter, play or restart. The global run state, speedrun options and GameJolt client
// are shared with the code under test, so they are set up and shut down around each test. The
// RunFile tests need no game: they pass hand-made records through the JSON and splits file
// functions.
void PrintTo(const Split& s, std::ostream* os) { *os << s.name << "@" << s.time; }

namespace {

// One map serves all the rooms, so only their names tell them apart and a split's length depends
// on nothing but the steps spent there.
const std::vector<std::string> kRoom = {
    "..............................",
    "..............................",
    "A.............................",
    "##############################",
};

class SpeedrunTest : public ::testing::Test {
protected:
    // The options are global and some tests switch by_level or ghost, so each test begins from the
    // defaults.
    void SetUp() override {
        test::clear_gamejolt_environment();
        speedrun_options() = SpeedrunOptions{};
    }
    // sr_ is still null if a test failed before start. Where a test has already called finish, it
    // is called here a second time, so it has to bear that.
    void TearDown() override {
        if (sr_) sr_->finish();
        sr_.reset();
        gamejolt().shutdown(std::chrono::seconds(2));
    }

    // A game whose first room is the title; `timer` is the option's value.
    void start(bool timer = true, const std::string& extra_ini = "") {
        for (const char* r : {"Titlescreen", "PP_1", "PP_2", "butcher_1", "butcher_2", "halloween_demoend"})
            h_.add_ascii_room(r, kRoom);
        // The stream is a temporary: it is flushed and closed at the end of this statement, so the
        // whole file is on disk before h_.start.
        std::ofstream(run().data_dir + "/saveDataVT.ini")
            << "[Options]\nFullscreen=0\nSpeedrun Timer=" << (timer ? 1 : 0) << "\n" << extra_ini;
        h_.start("Titlescreen");
        sr_ = std::make_unique<Speedrun>();
        sr_->begin(h_.world(), RunOrigin{"Titlescreen", "", 1, {}});
    }
    // The order matters: the input is captured before the step that uses it, and the Speedrun
    // looks at the world only once that step is done. The journal so gets one capture for each
    // game step.
    void step(int n = 1) {
        for (int i = 0; i < n; ++i) {
            rec_.capture(h_.input());
            h_.step();
            sr_->after_step(h_.world(), rec_);
        }
    }
    // The one step after goto_room lets the Speedrun see the new room, and it counts in the times.
    // A failed ASSERT leaves only this function, so play would still go on with its next room.
    void enter(const std::string& room) {
        h_.world().goto_room(room);
        step();
        ASSERT_EQ(h_.world().room(), room);
    }
    // The clock as a count of steps, 60 to the second; the field called milliseconds holds the
    // steps left over. 1 minute, 2 seconds and 30 give (60 + 2) * 60 + 30 = 3750.
    std::int64_t clock() const {
        const RunState& r = run();
        return (to_int(r.tutorial_minutes) * 60 + to_int(r.tutorial_seconds)) * 60 + to_int(r.tutorial_milliseconds);
    }
    // Plays rooms in order, `steps` in each, from the route's first room;
    // returns the clock at each room entry after the first.
    std::vector<std::int64_t> play(const std::vector<std::pair<std::string, int>>& rooms) {
        // Holds one entry fewer than rooms: at[i] is the clock on entering rooms[i + 1], read
        // after the entry step and before the steps spent in that room.
        std::vector<std::int64_t> at;
        for (std::size_t i = 0; i < rooms.size(); ++i) {
            enter(rooms[i].first);
            if (i > 0) at.push_back(clock());
            step(rooms[i].second);
        }
        return at;
    }
    // The extra step lets the Speedrun notice the reset and close the attempt. Tests that play
    // again go back to the title room first.
    void restart() {
        reset();
        step();
    }

    test::Harness h_;
    JournalRecorder rec_;
    // Null until start, which lets a test put files into the data folder before the Speedrun
    // exists.
    std::unique_ptr<Speedrun> sr_;
};

TEST_F(SpeedrunTest, SplitsAreTheClockAtEachNewRoomAndFinishBothRoutesOfATutorialStart) {
    start();
    // The readings are at[0] for PP_2, at[1] for the return to PP_1, at[2] for butcher_1, at[3]
    // for butcher_2 and at[4] for the end room.
    const auto at = play({{"PP_1", 100}, {"PP_2", 50}, {"PP_1", 20}, {"butcher_1", 30},
                          {"butcher_2", 40}, {"halloween_demoend", 10}});
    // Going back to PP_1 is no split of its own: PP_2 ends at butcher_1.
    ASSERT_EQ(sr_->completions().size(), 2u);
    const Completion& tut = sr_->completions()[0];
    EXPECT_EQ(tut.route, Route::tutorial);
    // A split carries the name of the room being left and the clock on entering the next new one,
    // so PP_2's split also takes in the time spent back in PP_1.
    EXPECT_EQ(tut.splits, (std::vector<Split>{{"PP_1", at[0]}, {"PP_2", at[2]}}));
    const Completion& full = sr_->completions()[1];
    EXPECT_EQ(full.route, Route::full);
    EXPECT_EQ(full.splits, (std::vector<Split>{{"PP_1", at[0]}, {"PP_2", at[2]}, {"butcher_1", at[3]},
                                               {"butcher_2", at[4]}}));
    EXPECT_TRUE(tut.personal_best && full.personal_best);
    // Entering the end room stops the clock, and the run ends there.
    EXPECT_FALSE(sr_->attempt_running());
    // 100 steps in PP_1 and the step that enters PP_2 make 101; below, 20 steps and one entry step
    // make 21. The margin of 2 allows for where the clock starts and stops.
    EXPECT_NEAR(double(at[0]), 101, 2);
    EXPECT_NEAR(double(at[2] - at[1]), 21, 2);

    sr_->finish();
    for (Route r : {Route::tutorial, Route::full}) {
        RouteBests b;
        std::string note;
        ASSERT_EQ(load_bests(bests_path(run().data_dir, r), r, b, note), LoadStatus::ok) << route_key(r);
        ASSERT_TRUE(b.best);
        EXPECT_EQ(b.attempts, 1);
        EXPECT_EQ(b.best->build, build_name());
        EXPECT_GT(b.best->journal_steps, at[0]);
        EXPECT_FALSE(b.best->ghost.frames.empty());
    }
    // The run went through the butcher rooms but began in the tutorial, so it is no attempt at the
    // butcher route and leaves no file for it.
    EXPECT_FALSE(platform::file_exists(bests_path(run().data_dir, Route::butcher)));
}

TEST_F(SpeedrunTest, BestSegmentsAreKeptAcrossAttemptsAndThePanelComparesWithTheBest) {
    start();
    // First: slow in PP_1. Second: slow in PP_2, faster overall. Third: fast
    // in PP_1, then given up.
    const auto a = play({{"PP_1", 200}, {"PP_2", 50}, {"butcher_1", 5}});
    restart();
    h_.world().goto_room("Titlescreen");
    step();
    const auto b = play({{"PP_1", 100}, {"PP_2", 120}, {"butcher_1", 5}});
    // A reference, not a copy: the checks after the third attempt read the updated bests through
    // it.
    const RouteBests& t = sr_->bests(Route::tutorial);
    ASSERT_TRUE(t.best);
    EXPECT_EQ(t.attempts, 2);
    EXPECT_EQ(t.best->time(), std::min(a[1], b[1]));
    EXPECT_EQ(t.best_segments.at("PP_1"), b[0]);
    EXPECT_EQ(t.best_segments.at("PP_2"), a[1] - a[0]);
    // Whole levels are kept in the same map as the rooms. A sum over the whole map would count the
    // tutorial twice, so the sum of best further down takes the two rooms only.
    EXPECT_EQ(t.best_segments.at("Tutorial"), std::min(a[1], b[1]));

    restart();
    h_.world().goto_room("Titlescreen");
    step();
    // PP_1 now takes about 61 steps against 101 in the best run, which gives a delta near -40 and
    // beats the best segment too.
    play({{"PP_1", 60}, {"PP_2", 5}});
    Panel p = sr_->panel();
    ASSERT_EQ(p.rows.size(), 2u);
    EXPECT_EQ(p.rows[0].name, "PP_1");
    ASSERT_TRUE(p.rows[0].delta);
    EXPECT_LT(*p.rows[0].delta, 0);  // ahead of the best's PP_1
    EXPECT_TRUE(p.rows[0].gold);     // and faster than any PP_1 before
    EXPECT_TRUE(p.rows[1].current);
    EXPECT_EQ(p.rows[1].name, "PP_2");
    ASSERT_TRUE(p.sum_of_best);
    EXPECT_EQ(*p.sum_of_best, t.best_segments.at("PP_1") + t.best_segments.at("PP_2"));
    // By level the tutorial is one split, still running.
    speedrun_options().by_level = true;
    // A panel is a snapshot, so it has to be asked for again after the option changes; no new
    // attempt is needed for that.
    p = sr_->panel();
    ASSERT_EQ(p.rows.size(), 1u);
    EXPECT_EQ(p.rows[0].name, "Tutorial");
    EXPECT_TRUE(p.rows[0].current);

    // Given up: the attempt counts, its PP_1 stays the best segment, the best run stays.
    restart();
    EXPECT_FALSE(sr_->attempt_running());
    EXPECT_EQ(t.attempts, 3);
    EXPECT_LT(t.best_segments.at("PP_1"), b[0]);
    EXPECT_EQ(t.best->time(), std::min(a[1], b[1]));
}

TEST_F(SpeedrunTest, WithTheTimerOffNothingIsRecordedOrDrawn) {
    // The Speedrun is still begun and stepped as usual, so it is the option alone that keeps it
    // from recording.
    start(false);
    play({{"PP_1", 60}, {"PP_2", 60}, {"butcher_1", 5}});
    EXPECT_TRUE(sr_->completions().empty());
    EXPECT_TRUE(sr_->panel().rows.empty());
    sr_->finish();
    for (Route r : kRoutes) EXPECT_FALSE(platform::file_exists(bests_path(run().data_dir, r)));
}

// With no folder to keep files in the game plays on without saving: the
// runs still split and finish, but no file lands where the game was started.
TEST_F(SpeedrunTest, WithNoDataFolderRunsFinishButNothingIsSaved) {
    start();
    // Cleared only after start, which needs the folder for the options file that turns the timer
    // on, and before the first room of the run.
    run().data_dir = "";
    play({{"PP_1", 60}, {"PP_2", 60}, {"butcher_1", 5}});
    ASSERT_EQ(sr_->completions().size(), 1u);
    EXPECT_TRUE(sr_->completions()[0].personal_best);
    sr_->finish();
    EXPECT_EQ(export_splits_files(), 0);
    // With an empty folder a path would shrink to a bare file name in the working directory, so
    // those names are looked for here.
    std::vector<std::string> names = {".lss"};
    for (Route r : kRoutes)
        for (const char* ext : {".json", ".lss"}) names.push_back(std::string("speedrun_") + route_key(r) + ext);
    for (const std::string& name : names) {
        EXPECT_FALSE(platform::file_exists(name)) << name;
        // Clears away a stray file after the check, so that one failure does not make the next run
        // fail as well. Where there is no file the call does nothing.
        std::remove(name.c_str());
    }
}

// A damaged file is set aside before anything is saved; where it cannot be
// (every name for a copy taken), that route saves nothing over it.
TEST_F(SpeedrunTest, ADamagedFileThatCannotBeSetAsideIsNeverWrittenOver) {
    const std::string path = bests_path(run().data_dir, Route::tutorial);
    ASSERT_TRUE(platform::write_file_atomic(path, "not a run file"));
    // Each call gives a name not yet taken, and an empty one when none is left. Writing to each
    // name uses them all up, so the damaged file has nowhere to go.
    for (std::string aside = platform::damaged_copy_name(path); !aside.empty();
         aside = platform::damaged_copy_name(path))
        ASSERT_TRUE(platform::write_file_atomic(aside, "an earlier copy"));
    start();
    play({{"PP_1", 60}, {"PP_2", 60}, {"butcher_1", 5}});
    ASSERT_EQ(sr_->completions().size(), 1u);
    sr_->finish();
    std::string text;
    ASSERT_TRUE(platform::read_file(path, text));
    EXPECT_EQ(text, "not a run file");
    // The full route was not finished, yet its file is written: the refusal to save holds for the
    // damaged route alone.
    EXPECT_TRUE(platform::file_exists(bests_path(run().data_dir, Route::full)));
}

TEST_F(SpeedrunTest, TheGhostWalksTheBestRunInItsOwnRoomOnly) {
    start();
    play({{"PP_1", 80}, {"PP_2", 80}, {"butcher_1", 5}});
    // A copy of the track, so the second attempt cannot change what the frame is compared with.
    const GhostTrack ghost = sr_->bests(Route::tutorial).best->ghost;
    restart();
    h_.world().goto_room("Titlescreen");
    step();
    enter("PP_1");
    // About 11 steps into the run, while the best run stayed in PP_1 for some 80, so both are in
    // the same room.
    step(10);
    const GhostFrame* f = sr_->ghost_frame();
    ASSERT_NE(f, nullptr);
    // A frame stores its room as an index into the track's list of names.
    EXPECT_EQ(ghost.rooms[f->room], "PP_1");
    EXPECT_NE(sr_->ghost_sprite(*f), nullptr);
    speedrun_options().ghost = false;
    EXPECT_EQ(sr_->ghost_frame(), nullptr);
    speedrun_options().ghost = true;
    // Early into PP_2, where the best run was still in PP_1: no ghost here.
    enter("PP_2");
    // The attempt is now about 17 steps old, and at that time the best run was still in PP_1.
    step(5);
    EXPECT_EQ(sr_->ghost_frame(), nullptr);
}

TEST_F(SpeedrunTest, ANewBestOfARouteIsPostedToItsScoreTableOnly) {
    test::FakeGameJolt server;
    test::write_gamejolt_ini(run().data_dir, server);
    // Opened to append: a plain open would empty the file and lose the server settings just
    // written.
    std::ofstream(run().data_dir + "/gamejolt.ini", std::ios::app) << "ScoreTableTutorial=777\n";
    ASSERT_TRUE(platform::write_file_atomic(run().data_dir + "/" + kGameJoltLoginCacheName,
                                            R"({"username":"cook","user_token":"tok123"})"));
    start();
    ASSERT_TRUE(gamejolt().restore_cached_login());
    play({{"PP_1", 90}, {"PP_2", 30}, {"butcher_1", 5}, {"halloween_demoend", 5}});
    // Posts are answered while the game goes on, so it keeps stepping until no request is pending;
    // only then is the server's list complete.
    ASSERT_TRUE(test::run_until([&] { step(); }, [] { return gamejolt().pending() == 0; }));
    std::vector<test::FakeGameJolt::Request> scores;
    for (const auto& r : server.requests())
        if (r.endpoint == "scores/add/") scores.push_back(r);
    // The full route has no table: one post, the tutorial's.
    ASSERT_EQ(scores.size(), 1u);
    const std::int64_t t = sr_->bests(Route::tutorial).best->time();
    EXPECT_TRUE(scores[0].signature_ok);
    EXPECT_EQ(scores[0].params.at("table_id"), "777");
    EXPECT_EQ(scores[0].params.at("username"), "cook");
    EXPECT_EQ(scores[0].params.at("score"), format_time(t));
    // The sort value is whole milliseconds. Multiplying first keeps the fraction of a second: 91
    // steps give 91000 / 60 = 1516, where dividing first would give 1000.
    EXPECT_EQ(scores[0].params.at("sort"), std::to_string(t * 1000 / 60));
    // No private key goes out with a request.
    for (const auto& r : server.requests())
        for (const auto& [k, v] : r.params) EXPECT_EQ(v.find(server.private_key), std::string::npos) << k;
}

// The parts agree with one another: the journal's 40 and 12 steps make the 52 of journal_steps and
// of the last split. The damaged cases search the written text for these numbers, so a change here
// must be carried over there.
RunRecord sample_record() {
    RunRecord r;
    r.route = Route::butcher;
    r.build = build_name();
    r.origin = {"butcher_1", "B", 7, {{"KeyPress/Jump", 90}}};
    r.journal = "# recorded input\n40 -\n12 k39+k90\n";
    r.journal_steps = 52;
    r.splits = {{"butcher_1", 30}, {"butcher_2", 52}};
    r.ghost.rooms = {"butcher_1", "butcher_2"};
    r.ghost.sprites = {"spr_player_idle"};
    r.ghost.frames = {{400, 800, 0, 0, 3, -1}, {404, 800, 1, 0, 4, 1}};
    return r;
}

TEST(RunFile, ReadsBackWhatItWrote) {
    RouteBests b;
    b.best = sample_record();
    b.best_segments = {{"butcher_1", 28}, {"butcher_2", 22}};
    b.attempts = 4;
    // Starts as another route on purpose, so that finding butcher afterwards proves the reader
    // took it from the text.
    Route r = Route::tutorial;
    RouteBests back;
    std::string error;
    ASSERT_TRUE(bests_from_json(bests_to_json(Route::butcher, b), r, back, error)) << error;
    EXPECT_EQ(r, Route::butcher);
    EXPECT_EQ(back.attempts, 4);
    EXPECT_EQ(back.best_segments, b.best_segments);
    ASSERT_TRUE(back.best);
    EXPECT_EQ(back.best->splits, b.best->splits);
    EXPECT_EQ(back.best->journal, b.best->journal);
    EXPECT_EQ(back.best->origin.bindings, b.best->origin.bindings);
    EXPECT_EQ(back.best->origin.door, "B");
    ASSERT_EQ(back.best->ghost.frames.size(), 2u);
    EXPECT_EQ(back.best->ghost.frames[1].x4, 404);
    EXPECT_EQ(back.best->ghost.frames[0].xscale, -1);
}

TEST(RunFile, ADamagedFileIsKeptAsideUntouchedAndReportedOnce) {
    RouteBests good;
    good.best = sample_record();
    std::string tampered = bests_to_json(Route::butcher, good);
    // The 9 is the length of the text replaced. If the text were not found, replace would throw,
    // so a changed format cannot turn this into an undamaged case unnoticed.
    tampered.replace(tampered.find("\"time\":52"), 9, "\"time\":40");
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"not JSON", "{\"format\":1,"},
        {"another format", "{\"format\":9,\"route\":\"butcher\"}"},
        {"another route", bests_to_json(Route::full, good)},
        {"a time the splits do not give", tampered},
        {"a number no whole type holds", [&] {
             // 1.11111e+24 is valid JSON but far above the largest 64-bit integer, about 9.2e18,
             // so it must be refused before it is converted.
             std::string t = bests_to_json(Route::butcher, good);
             t.replace(t.find("\"journal_steps\":52"), 18, "\"journal_steps\":1.11111e+24");
             return t;
         }()},
        {"a ghost frame out of range", [&] {
             // The sample has two rooms and one sprite, so an index of 5 lies beyond either list.
             std::string s = bests_to_json(Route::butcher, good);
             s.replace(s.find("\"frames\":[0,0"), 13, "\"frames\":[5,0");
             return s;
         }()},
    };
    for (const auto& [what, text] : cases) {
        SCOPED_TRACE(what);
        // A new folder for each case keeps the name ending in .damaged free, which the checks
        // below count on.
        const std::string dir = platform::make_temp_dir("vt-runfile-");
        const std::string path = bests_path(dir, Route::butcher);
        ASSERT_TRUE(platform::write_file_atomic(path, text));
        RouteBests b;
        std::string note;
        EXPECT_EQ(load_bests(path, Route::butcher, b, note), LoadStatus::damaged);
        EXPECT_NE(note.find(path + ".damaged"), std::string::npos) << note;
        EXPECT_FALSE(b.best);
        std::string aside;
        ASSERT_TRUE(platform::read_file(path + ".damaged", aside));
        EXPECT_EQ(aside, text);
        // Once aside, the next look finds nothing and says nothing.
        note.clear();
        EXPECT_EQ(load_bests(path, Route::butcher, b, note), LoadStatus::missing);
        EXPECT_TRUE(note.empty());
        // A second damaged file does not take the first one's place.
        ASSERT_TRUE(platform::write_file_atomic(path, "[]"));
        // This text is valid JSON but an array, not an object. With .damaged already taken, the
        // copy goes to .damaged.2.
        EXPECT_EQ(load_bests(path, Route::butcher, b, note), LoadStatus::damaged);
        ASSERT_TRUE(platform::read_file(path + ".damaged", aside));
        EXPECT_EQ(aside, text);
        EXPECT_TRUE(platform::file_exists(path + ".damaged.2"));
        std::filesystem::remove_all(dir);
    }
}

TEST(RunFile, TimesReadAsTheClockCountsThem) {
    // Clock and delta cut to hundredths, while the splits file rounds to seven places: 59 steps
    // are 0.98333 s and read 0.98, and 1 step reads 0.01 but 0.0166667. The clock has no hours, so
    // 3725.5 s stay 62:05.50.
    const std::vector<std::tuple<std::int64_t, const char*, const char*, const char*>> cases = {
        {0, "0:00.00", "0.00", "00:00:00.0000000"},
        {1, "0:00.01", "0.01", "00:00:00.0166667"},
        {59, "0:00.98", "0.98", "00:00:00.9833333"},
        {75, "0:01.25", "1.25", "00:00:01.2500000"},
        {3600, "1:00.00", "1:00.00", "00:01:00.0000000"},
        {60 * 3725 + 30, "62:05.50", "62:05.50", "01:02:05.5000000"},
    };
    for (const auto& [steps, clock, delta, lss] : cases) {
        SCOPED_TRACE(steps);
        EXPECT_EQ(format_time(steps), clock);
        // Given a negative number, the text still has no sign: it shows only the size of the
        // difference.
        EXPECT_EQ(format_delta(-steps), delta);
        EXPECT_EQ(lss_time(steps), lss);
    }
    const std::vector<Split> rooms = {{"PP_1", 10}, {"PP_5", 30}, {"butcher_1", 45}, {"butcher_12", 90}};
    // A level ends with its last room, so the tutorial takes PP_5's 30 and the butcher shop
    // butcher_12's 90. Segment lengths are the differences between neighbours: 10, 30 - 10, 45 -
    // 30 and 90 - 45.
    EXPECT_EQ(level_splits(rooms), (std::vector<Split>{{"Tutorial", 30}, {"Butcher Shop", 90}}));
    EXPECT_EQ(segment_lengths(rooms), (std::vector<std::int64_t>{10, 20, 15, 45}));
}

// The few elements a splits file's reader needs, read as a reader would.
struct LssSegment {
    // The raw text between the tags, with entities left as written, so an ampersand reads as &amp;
    // here.
    std::string name, split, best;
};
std::vector<LssSegment> read_lss(const std::string& xml) {
    std::vector<LssSegment> out;
    const std::regex seg(
        "<Segment>\\s*<Name>([^<]*)</Name>.*?<SplitTime name=\"Personal Best\">\\s*<RealTime>([^<]*)</"
        "RealTime>.*?<BestSegmentTime>\\s*<RealTime>([^<]*)</RealTime>");
    std::string flat = xml;
    // A dot in std::regex does not match a line break, so the pattern could not reach across lines
    // without this.
    for (char& c : flat)
        if (c == '\n') c = ' ';
    // std::regex has no lazy dot across segments in every library: cut first.
    std::size_t pos = 0;
    while ((pos = flat.find("<Segment>", pos)) != std::string::npos) {
        const std::size_t end = flat.find("</Segment>", pos);
        std::smatch m;
        const std::string one = flat.substr(pos, end - pos);
        // A segment without one of the three values is left out, which the caller notices by the
        // count.
        if (std::regex_search(one, m, seg)) out.push_back({m[1], m[2], m[3]});
        pos = end;
    }
    return out;
}

// Reads by fixed positions, so hours and minutes must have two digits each: 01:02:05.5000000 gives
// 3600 + 120 + 5.5 = 3725.5.
double lss_seconds(const std::string& t) {
    return std::stod(t.substr(0, 2)) * 3600 + std::stod(t.substr(3, 2)) * 60 + std::stod(t.substr(6));
}

TEST(RunFile, TheSplitsFileHoldsTheBestRunAndTheBestSegments) {
    RouteBests b;
    b.best = sample_record();
    // Split times run from the start and segments stand alone: the last room took 4000 - 1290 =
    // 2710 steps against a best of 2700. The ampersand in its name checks the escaping.
    b.best->splits = {{"butcher_1", 600}, {"butcher_2", 1290}, {"butcher_3&4", 4000}};
    b.best_segments = {{"butcher_1", 580}, {"butcher_2", 690}, {"butcher_3&4", 2700}};
    b.attempts = 12;
    const std::string xml = lss_text(Route::butcher, b, false);
    EXPECT_NE(xml.find("<GameName>Vantorra</GameName>"), std::string::npos);
    EXPECT_NE(xml.find("<CategoryName>Butcher Shop</CategoryName>"), std::string::npos);
    EXPECT_NE(xml.find("<AttemptCount>12</AttemptCount>"), std::string::npos);
    const std::vector<LssSegment> segs = read_lss(xml);
    ASSERT_EQ(segs.size(), 3u);
    EXPECT_EQ(segs[2].name, "butcher_3&amp;4");
    for (std::size_t i = 0; i < segs.size(); ++i) {
        SCOPED_TRACE(i);
        // 1290 steps are 21.5 s. Seven decimal places leave a rounding error of at most half of
        // 1e-7, so the margin holds for a correct file.
        EXPECT_NEAR(lss_seconds(segs[i].split), b.best->splits[i].time / 60.0, 1e-7);
        EXPECT_NEAR(lss_seconds(segs[i].best), b.best_segments.at(b.best->splits[i].name) / 60.0, 1e-7);
    }
    // Without a best run there are no splits to write, and the result is an empty text instead of
    // a file with no segments.
    EXPECT_TRUE(lss_text(Route::butcher, RouteBests{}, false).empty());
}

}  // namespace
}  // namespace vt
