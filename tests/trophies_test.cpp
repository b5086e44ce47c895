// Trophies: what each moment sends to the service and records in the
// settings file, against a local stand-in for the service.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/world.h"
#include "fixtures/gamejolt/fake_service.h"
#include "frontend/settings.h"
#include "harness.h"
#include "online/dialogs.h"
#include "online/gamejolt.h"
#include "online/trophies.h"
#include "platform/files.h"
#include "platform/ini.h"
#include "player/player.h"
#include "world/runstate.h"
#include "platform/system.h"

namespace vt {
namespace {

using test::FakeGameJolt;

// Drives a real game through room changes and falls, then compares two outcomes of each trophy:
// the requests that reached a fake local service and the keys written under [Trophies] in the
// settings file. The tests share one order: start builds a game, the test sets any run state or
// files, enter or a step triggers the trophies, and settle waits for the requests before anything
// is compared. Sending and recording are checked apart, because a repeated trophy is sent again
// but recorded once.
const std::vector<std::string> kSmallRoom = {
    "..........",
    "..A.......",
    "##########",
};

// Owns the fake service, the current game and the captured log. The service outlives each game, so
// its request list keeps growing when one test calls start several times.
class TrophiesTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::clear_gamejolt_environment();
        saved_sink_ = World::log_sink();
        World::log_sink() = [this](const std::string& l) { log_.push_back(l); };
    }
    // The client is shut down while the fake service still exists. The log sink goes back last: it
    // captures this fixture, so leaving it installed would let later logging write into a
    // destroyed object.
    void TearDown() override {
        gamejolt().shutdown(std::chrono::seconds(2));
        game_.reset();
        World::log_sink() = saved_sink_;
    }

    // A fresh game (its own data folder) whose first room is `room`.
    void start(const std::string& room, bool configured = true) {
        // Destroys the old game before the new one is built; the assignment alone would have both
        // alive for a moment.
        game_.reset();
        game_ = std::make_unique<test::Harness>();
        for (const char* r : {"PP_3", "PP_5", "butcher_1", "butcher_2", "halloween_demoend",
                              "tutorialskip_1"})
            game_->add_ascii_room(r, kSmallRoom);
        // Has to follow the creation of the harness, whose data folder receives the file, and
        // precede the start of the game.
        if (configured) test::write_gamejolt_ini(run().data_dir, server);
        game_->start(room);
        // Drops start-up lines, so added_lines counts only what happens after start.
        log_.clear();
    }
    test::Harness& h() { return *game_; }
    void enter(const std::string& room) {
        h().world().goto_room(room);
        h().step();
        ASSERT_EQ(h().world().room(), room);
    }
    // Keeps stepping the game until no request is pending. Reading the service's list earlier
    // could miss awards still on their way.
    void settle() {
        ASSERT_TRUE(test::run_until([&] { h().step(); }, [] { return gamejolt().pending() == 0; }));
    }
    // Trophy ids the service was asked to award, in order, from request `from` on.
    std::vector<std::string> awarded(size_t from = 0) const {
        std::vector<std::string> ids;
        auto reqs = server.requests();
        for (size_t i = from; i < reqs.size(); ++i) {
            EXPECT_TRUE(reqs[i].signature_ok);
            if (reqs[i].endpoint == "trophies/add-achieved/") ids.push_back(reqs[i].params.at("trophy_id"));
        }
        return ids;
    }
    // Counts lines equal to the whole text; a line that merely contains it does not count.
    int added_lines() const {
        return int(std::count(log_.begin(), log_.end(), std::string("Trophy added!")));
    }
    // Reopens the file on each call and tests only that the key is present, whatever its value.
    bool recorded(const std::string& key) const {
        IniFile ini = IniFile::open(settings_path());
        return ini.key_exists("Trophies", key);
    }

    FakeGameJolt server;
    std::unique_ptr<test::Harness> game_;
    std::vector<std::string> log_;
    std::function<void(const std::string&)> saved_sink_;
};

TEST_F(TrophiesTest, TheRegistryIsThereFromStartUp) {
    start("PP_5");
    EXPECT_EQ(h().world().count(kTrophies), 1);
    enter("butcher_1");
    EXPECT_EQ(h().world().count(kTrophies), 1);
}

TEST_F(TrophiesTest, FallingOutOfPP3TwiceSendsTwoAwardsAndRecordsOnce) {
    start("PP_3");
    for (int fall = 0; fall < 2; ++fall) {
        Player* p = the_player();
        ASSERT_NE(p, nullptr);
        // After the first fall the player is in climbbackup, so the second pass has to put it back
        // to normal before dropping it again.
        p->enter(PlayerState::normal);
        p->y = h().world().room_height() + 500;
        h().step();
        ASSERT_TRUE(p->in_state(PlayerState::climbbackup)) << p->state.v;
    }
    settle();
    EXPECT_EQ(awarded(), (std::vector<std::string>{"100000", "100000"}));
    EXPECT_EQ(server.requests()[0].params.at("username"), "") << "nobody is logged in";
    EXPECT_EQ(settings_read_trophy("tutorial1"), 1);
    EXPECT_EQ(added_lines(), 1);
}

TEST_F(TrophiesTest, EachRoomSendsAndRecordsWhatItsConditionsAllow) {
    const struct {
        const char* name;
        const char* room;
        double minutes, seconds, spotted, attacked;
        std::vector<std::string> sent;
        std::vector<std::string> records;  // keys written, all others absent
    } cases[] = {
        {"butcher_1 at 0:59", "butcher_1", 0, 59, 0, 0, {"100001", "100002"}, {"tutorial2", "tutorial3"}},
        {"butcher_1 at 1:00", "butcher_1", 1, 0, 0, 0, {"100001"}, {"tutorial2"}},
        {"end, never spotted nor hit", "halloween_demoend", 3, 0, 0, 0, {"100006", "100003", "100004"},
         {"halloween", "vuder1", "vuder2"}},
        {"end, spotted, never hit", "halloween_demoend", 0, 0, 1, 0, {"100006", "100004"},
         {"halloween", "vuder2"}},
        {"end, hit, never spotted", "halloween_demoend", 0, 0, 0, 1, {"100006", "100003"},
         {"halloween", "vuder1"}},
        {"end, spotted and hit", "halloween_demoend", 0, 0, 1, 1, {"100006"}, {"halloween"}},
        {"secret room", "tutorialskip_1", 0, 0, 0, 0, {"100005"}, {}},
    };
    const char* keys[] = {"tutorial1", "tutorial2", "tutorial3", "vuder1", "vuder2", "halloween", "secret"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        start("PP_5");
        // Earlier cases' requests stay in the list. The first case leaves two awards, which the
        // second must skip to see only its own.
        const size_t before = server.requests().size();
        run().tutorial_minutes = c.minutes;
        run().tutorial_seconds = c.seconds;
        run().vuder_spotted = c.spotted;
        run().vuder_attacked = c.attacked;
        enter(c.room);
        settle();
        EXPECT_EQ(awarded(before), c.sent);
        for (const char* k : keys) {
            bool want = std::find(c.records.begin(), c.records.end(), k) != c.records.end();
            EXPECT_EQ(recorded(k), want) << k;
        }
        EXPECT_EQ(added_lines(), int(c.records.size()));
    }
}

TEST_F(TrophiesTest, ARecordAlreadySetIsNotWrittenAgainButStillSent) {
    start("PP_5");
    ASSERT_TRUE(platform::write_file_atomic(settings_path(), "[Trophies]\ntutorial2=1\n"));
    enter("butcher_1");
    // Leaving for another room makes the return to butcher_1 a fresh entry, which sends both
    // awards again.
    enter("butcher_2");
    enter("butcher_1");  // coming back pushes both again
    settle();
    EXPECT_EQ(awarded(), (std::vector<std::string>{"100001", "100002", "100001", "100002"}));
    EXPECT_EQ(added_lines(), 1) << "only tutorial3 was new";
    EXPECT_EQ(settings_read_trophy("tutorial3"), 1);
}

TEST_F(TrophiesTest, AwardsCarryTheLoggedInUser) {
    start("PP_5");
    ASSERT_TRUE(platform::write_file_atomic(run().data_dir + "/" + kGameJoltLoginCacheName,
                                            R"({"username":"cook","user_token":"tok123"})"));
    ASSERT_TRUE(gamejolt().restore_cached_login());
    enter("butcher_1");
    settle();
    auto reqs = server.requests();
    // Also keeps the loop below from passing on an empty list.
    ASSERT_EQ(reqs.size(), 2u);
    for (const auto& r : reqs) {
        EXPECT_EQ(r.params.at("username"), "cook");
        EXPECT_EQ(r.params.at("user_token"), "tok123");
    }
}

TEST_F(TrophiesTest, WithoutTheServiceEveryTrophyIsStillRecorded) {
    start("PP_5", /*configured=*/false);
    enter("butcher_1");
    enter("halloween_demoend");
    // The key is a valid one, so only the out-of-range number can keep tutorial1 from being
    // recorded.
    trophy_push(7, "tutorial1");  // no such trophy
    trophy_push(-1, "tutorial1");
    settle();
    EXPECT_TRUE(server.requests().empty());
    for (const char* k : {"tutorial2", "tutorial3", "halloween", "vuder1", "vuder2"})
        EXPECT_EQ(settings_read_trophy(k), 1) << k;
    EXPECT_FALSE(recorded("tutorial1"));
    // Two from butcher_1 and three from halloween_demoend.
    EXPECT_EQ(added_lines(), 5);
}

TEST_F(TrophiesTest, AFailingServiceChangesNothingAndShowsNothing) {
    // The settings still point at the service, so awards are attempted and fail, unlike the
    // unconfigured game above.
    server.stop();
    start("PP_5");
    enter("butcher_1");
    settle();
    EXPECT_EQ(settings_read_trophy("tutorial2"), 1);
    EXPECT_EQ(h().world().count(kAsyncDialog), 0);
}

}  // namespace
}  // namespace vt
