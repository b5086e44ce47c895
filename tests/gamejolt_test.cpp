// The Game Jolt client against a local stand-in for the service, and the
// title screen's login button, greeting and dialogs.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <stb/stb_image_write.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/world.h"
#include "fixtures/gamejolt/fake_service.h"
#include "frontend/pressstart.h"
#include "harness.h"
#include "online/dialogs.h"
#include "online/gamejolt.h"
#include "online/gamejolt_login.h"
#include "online/md5.h"
#include "online/trophies.h"
#include "platform/files.h"
#include "world/runstate.h"
#include "platform/system.h"

namespace vt {
namespace {

namespace fs = std::filesystem;
using test::FakeGameJolt;
using test::run_until;
using test::clear_gamejolt_environment;
using Clock = std::chrono::steady_clock;

// The caller deletes the folder: the config test at its end, the client fixture in TearDown.
std::string temp_dir() { return platform::make_temp_dir("vantorra-gj-"); }

// The permission bits where files have them; elsewhere the user's folder is
// private as a whole and a file reads as private when it exists.
int file_mode(const std::string& path) {
    // Existence stands in for 0600 here, so the same comparison with 0600 works on systems with
    // and without mode bits; a missing file gives -1 on both.
    if (!platform::kPosixFileModes) return platform::file_exists(path) ? 0600 : -1;
    struct stat st{};
    // The mask drops the file type bits st_mode also carries. stat follows links, so asked about a
    // link this reports the mode of its target.
    return ::stat(path.c_str(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

// Encodes a tiny PNG in memory. The writer may hand over its output in pieces, so the lambda
// appends each one to the string passed as its context. The title tests have the fake service
// serve the result as the avatar.
std::string small_png() {
    const unsigned char px[2 * 2 * 4] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 9, 9, 9, 255};
    std::string out;
    // The last argument is the length of a row in bytes: 2 pixels of 4 channels make 8.
    stbi_write_png_to_func(
        [](void* ctx, void* data, int size) {
            static_cast<std::string*>(ctx)->append(static_cast<const char*>(data), size_t(size));
        },
        &out, 2, 2, 4, px, 8);
    return out;
}

// ------------------------------------------------------------------ building

TEST(Md5, MatchesTheReferenceDigests) {
    // The lengths matter as well as the texts. MD5 works on 64-byte blocks and pads with one byte
    // plus an 8-byte length: the 62-character text needs 62 + 1 + 8 = 71 bytes, so its padding
    // spills into a second block, while the 80-digit text fills more than one block with data
    // alone.
    const struct {
        std::string in, out;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& c : cases) EXPECT_EQ(md5_hex(c.in), c.out) << c.in;
}

// Checks the encoding by itself first, then a whole signed address, whose signature depends on
// each encoded byte and on the order of the parameters.
TEST(GameJoltUrl, EncodesEveryParameterAndSignsTheFullUrl) {
    const struct {
        std::string in, out;
    } enc[] = {
        {"cook", "cook"}, {"a b", "a%20b"}, {"a&b=c?", "a%26b%3Dc%3F"}, {"-_.~", "-_.~"},
        {"x/y+z", "x%2Fy%2Bz"}, {"\xc3\xa9", "%C3%A9"}, {"%", "%25"},
    };
    // A space turns into %20 and not a plus sign, hex digits are upper case, and a character of
    // several UTF-8 bytes is encoded byte by byte, so the two bytes C3 A9 give %C3%A9.
    for (const auto& c : enc) EXPECT_EQ(url_encode(c.in), c.out) << c.in;

    GameJolt client;
    GameJoltConfig cfg;
    cfg.game_id = "12 3";
    cfg.private_key = "secret";
    cfg.base_url = "https://api.example.test/api/game/v1_2";  // no slash: one is added
    client.configure(cfg);
    // The order is fixed: the game id first, then the caller's parameters as given, then the
    // format. The signature is the MD5 of this already encoded text with the private key put
    // directly behind it, and is itself added last, so it does not cover itself.
    const std::string unsigned_url =
        "https://api.example.test/api/game/v1_2/users/auth/?game_id=12%203&username=a%20b%26c"
        "&user_token=x%2Fy&format=json";
    EXPECT_EQ(client.signed_url("users/auth/", {{"username", "a b&c"}, {"user_token", "x/y"}}),
              unsigned_url + "&signature=" + md5_hex(unsigned_url + "secret"));
    client.shutdown(std::chrono::seconds(0));
}

TEST(GameJoltUrl, OnlyTlsLeavesTheMachine) {
    const struct {
        const char* url;
        bool ok;
    } cases[] = {
        {"https://api.gamejolt.com/api/game/v1_2/users/", true},
        {"HTTPS://Example.com:8443/x", true},
        {"http://127.0.0.1:8080/api/", true},
        {"http://localhost/api/", true},
        {"http://[::1]:9000/", true},
        {"http://api.gamejolt.com/api/game/v1_2/", false},
        {"http://127.0.0.1@evil.example/", false},
        {"https://user@evil.example/", false},
        {"file:///etc/passwd", false},
        {"ftp://example.com/", false},
        {"gamejolt.com/api", false},
        {"https:///nohost", false},
    };
    for (const auto& c : cases) EXPECT_EQ(gamejolt_url_allowed(c.url), c.ok) << c.url;
}

TEST(GameJoltConfigTest, ComesFromTheDataFolderThenTheEnvironment) {
    // Variables set in the shell that runs the tests would otherwise override the ini values
    // compared below.
    clear_gamejolt_environment();
    const std::string dir = temp_dir();
    // The folder is still empty: the base address falls back to its default, yet without a game id
    // and key the client counts as disabled.
    GameJoltConfig none = gamejolt_load_config(dir);
    EXPECT_FALSE(none.enabled());
    EXPECT_EQ(none.base_url, kGameJoltDefaultBaseUrl);

    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the next line loads it.
    std::ofstream(dir + "/gamejolt.ini") << "[GameJolt]\nGameID = 777\nPrivateKey=abc\n"
                                            "BaseURL=https://proxy.example/api/\n"
                                            "Trophy0=111111\nTrophy6=666666\n";
    GameJoltConfig file = gamejolt_load_config(dir);
    EXPECT_TRUE(file.enabled());
    EXPECT_EQ(file.game_id, "777");
    EXPECT_EQ(file.private_key, "abc");
    EXPECT_EQ(file.base_url, "https://proxy.example/api/");
    EXPECT_EQ(file.trophy_ids[0], "111111");
    // The number in the key is the index, so a gap in the ini leaves an empty id in its place and
    // does not shift the later ones down.
    EXPECT_EQ(file.trophy_ids[3], "");
    EXPECT_EQ(file.trophy_ids[6], "666666");
    EXPECT_EQ(file.data_dir, dir);

    platform::set_env("VANTORRA_GJ_GAME_ID", "888");
    platform::set_env("VANTORRA_GJ_PRIVATE_KEY", "");  // set but empty: the file's value stands
    platform::set_env("VANTORRA_GJ_BASE_URL", "http://127.0.0.1:1/");
    GameJoltConfig env = gamejolt_load_config(dir);
    EXPECT_EQ(env.game_id, "888");
    EXPECT_EQ(env.private_key, "abc");
    EXPECT_EQ(env.base_url, "http://127.0.0.1:1/");
    // The environment belongs to the whole process; left set, these values would reach the tests
    // that run afterwards.
    clear_gamejolt_environment();
    fs::remove_all(dir);
}

// -------------------------------------------------------------------- client

class GameJoltClientTest : public ::testing::Test {
protected:
    // The client gets its configuration here but makes no request, so a test can still plant a
    // cache file, change the key or replace the fetch function first.
    void SetUp() override {
        clear_gamejolt_environment();
        dir = temp_dir();
        client.configure(config());
    }
    // The client is stopped before its data folder is deleted, so that leftover work does not meet
    // a folder that is gone.
    void TearDown() override {
        client.shutdown(std::chrono::seconds(2));
        fs::remove_all(dir);
    }
    // Builds a new copy on each call, so a test can alter one field, such as the private key, and
    // pass it to configure without touching the others. Clients made from it share one data folder
    // and so one login cache.
    GameJoltConfig config() const {
        GameJoltConfig c;
        c.game_id = server.game_id;
        c.private_key = server.private_key;
        c.base_url = server.base_url();
        c.data_dir = dir;
        return c;
    }
    // Polls until every request made so far has run its actions.
    void settle(GameJolt& c) {
        // Callbacks run inside poll, so waiting alone would not deliver an answer. A failed ASSERT
        // returns from this helper and not from the test calling it.
        ASSERT_TRUE(run_until([&] { c.poll(); }, [&] { return c.pending() == 0; }));
    }
    void settle() { settle(client); }
    std::string cache() const { return dir + "/" + kGameJoltLoginCacheName; }

    // Counts instead of flags, so that a callback run twice shows as 2 and one that never ran as
    // 0.
    struct Outcome {
        int ok = 0, fail = 0;
        std::string message;
        GjRecord record;
    };
    // The callback keeps a reference to the Outcome, which therefore has to live until the request
    // is answered or dropped. The tests declare it before the call and settle in the same scope.
    GjSuccess on_ok(Outcome& o) {
        return [&o](const GjRecord& r) {
            ++o.ok;
            o.record = r;
        };
    }
    GjFailure on_fail(Outcome& o) {
        return [&o](const std::string& m) {
            ++o.fail;
            o.message = m;
        };
    }

    FakeGameJolt server;
    std::string dir;
    GameJolt client;  // after the server: it goes first
};

TEST_F(GameJoltClientTest, LogInSucceedsLaterAndCachesTheLoginForTheUserAlone) {
    std::vector<std::string> logged;
    // The sink is shared by the whole program and the replacement refers to a local vector. It is
    // put back before the first ASSERT of this body, since an early return would leave it pointing
    // at a destroyed vector.
    auto saved = World::log_sink();
    World::log_sink() = [&](const std::string& l) { logged.push_back(l); };

    Outcome o;
    client.log_in("cook", "tok123", on_ok(o), on_fail(o));
    EXPECT_EQ(o.ok, 0) << "the answer comes in a later poll";
    EXPECT_FALSE(client.logged_in());
    settle();
    // Nothing between the swap and this line can leave the test early: the ASSERT inside settle
    // returns from settle alone.
    World::log_sink() = saved;

    EXPECT_EQ(o.ok, 1);
    EXPECT_EQ(o.fail, 0);
    EXPECT_TRUE(client.logged_in());
    EXPECT_EQ(client.username(), "cook");

    auto reqs = server.requests();
    // Stops the test here if the count is wrong, because the lines below index the first element.
    ASSERT_EQ(reqs.size(), 1u);
    EXPECT_EQ(reqs[0].endpoint, "users/auth/");
    EXPECT_TRUE(reqs[0].signature_ok);
    EXPECT_EQ(reqs[0].params.at("username"), "cook");
    EXPECT_EQ(reqs[0].params.at("user_token"), "tok123");
    EXPECT_EQ(reqs[0].params.at("format"), "json");

    EXPECT_EQ(file_mode(cache()), 0600);
    std::string text;
    ASSERT_TRUE(platform::read_file(cache(), text));
    EXPECT_NE(text.find("cook"), std::string::npos);
    EXPECT_NE(text.find("tok123"), std::string::npos);
    // The token may be written to the private cache file but must not turn up in a log line.
    for (const auto& l : logged) EXPECT_EQ(l.find("tok123"), std::string::npos) << l;
}

TEST_F(GameJoltClientTest, FailuresCarryTheServiceMessageOrSayTheServiceIsOutOfReach) {
    // Three results are told apart: a refusal by the service passes on its own message, an
    // unreachable server gives the fixed text, and an HTTP error status runs neither callback,
    // which is why those rows expect 0 failures and an empty message.
    const struct {
        const char* name;
        const char* token;
        std::string key;  // the private key the client signs with
        int status;       // forced HTTP status
        bool stop_server;
        int fails;
        std::string message;
    } cases[] = {
        {"wrong token", "nope", server.private_key, 0, false, 1,
         "No user could be found matching these credentials."},
        {"wrong key", "tok123", "not-the-key", 0, false, 1,
         "The signature you entered for the request is invalid."},
        {"status 500", "tok123", server.private_key, 500, false, 0, ""},
        {"status 404", "tok123", server.private_key, 404, false, 0, ""},
        {"no server", "tok123", server.private_key, 0, true, 1, kGameJoltNoInternet},
    };
    // The row that stops the server has to stay last, since nothing starts it again for a later
    // row.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameJoltConfig cfg = config();
        cfg.private_key = c.key;
        client.configure(cfg);
        // Assigned in each round, so the 500 or 404 of one row does not carry over into the next;
        // 0 gives the normal answers.
        server.force_status = c.status;
        if (c.stop_server) server.stop();
        Outcome o;
        client.log_in("cook", c.token, on_ok(o), on_fail(o));
        settle();
        EXPECT_EQ(o.ok, 0);
        EXPECT_EQ(o.fail, c.fails);
        EXPECT_EQ(o.message, c.message);
        EXPECT_FALSE(client.logged_in());
        EXPECT_FALSE(fs::exists(cache()));
    }
}

TEST_F(GameJoltClientTest, RestoresFromTheCacheWithoutAskingThenFetchesTheOwnRecord) {
    Outcome login;
    client.log_in("cook", "tok123", on_ok(login), on_fail(login));
    settle();
    ASSERT_EQ(login.ok, 1);

    // A second client with the same data folder plays the next start of the program: the cache
    // file is all it shares with the first one.
    GameJolt next_run;
    next_run.configure(config());
    EXPECT_FALSE(next_run.logged_in());
    ASSERT_TRUE(next_run.restore_cached_login());
    EXPECT_TRUE(next_run.logged_in());
    EXPECT_EQ(next_run.username(), "cook");
    // The one request is the login made by the first client.
    EXPECT_EQ(server.requests().size(), 1u) << "restoring makes no request";

    Outcome fetch;
    next_run.fetch_own_user(on_ok(fetch), on_fail(fetch));
    settle(next_run);
    ASSERT_EQ(fetch.ok, 1);
    EXPECT_EQ(fetch.record.at("username"), "cook");
    EXPECT_EQ(fetch.record.at("id"), "17441");
    EXPECT_EQ(fetch.record.at("signed_up_timestamp"), "1502471604");
    EXPECT_EQ(fetch.record.at("developer_description"), "Cooks.");
    EXPECT_EQ(server.requests().back().endpoint, "users/");
    EXPECT_EQ(server.requests().back().params.at("username"), "cook");

    // With the service gone the fetch fails, but the restored login has to survive it, so that a
    // player without a connection stays logged in.
    server.stop();
    Outcome offline;
    next_run.fetch_own_user(on_ok(offline), on_fail(offline));
    settle(next_run);
    EXPECT_EQ(offline.fail, 1);
    EXPECT_EQ(offline.message, kGameJoltNoInternet);
    EXPECT_TRUE(next_run.logged_in()) << "the cache is not verified";
    next_run.shutdown(std::chrono::seconds(1));
}

TEST_F(GameJoltClientTest, LogOutForgetsTheUserAndDeletesTheCache) {
    Outcome o;
    client.log_in("cook", "tok123", on_ok(o), on_fail(o));
    settle();
    ASSERT_TRUE(fs::exists(cache()));
    client.log_out();
    EXPECT_FALSE(client.logged_in());
    EXPECT_EQ(client.username(), "");
    EXPECT_FALSE(fs::exists(cache()));
    // Logging out removes the file as well as the name in memory; otherwise the next start would
    // log the user in again.
    EXPECT_FALSE(client.restore_cached_login());
}

TEST_F(GameJoltClientTest, ACacheOthersCouldReadIsMadeTheUsersAlone) {
    // The mode is then set explicitly, because the one a new file gets depends on the umask of
    // whoever runs the tests.
    std::ofstream(cache()) << R"({"username":"cook","user_token":"tok123"})";
    if (platform::kPosixFileModes) ::chmod(cache().c_str(), 0644);
    ASSERT_TRUE(client.restore_cached_login());
    EXPECT_EQ(file_mode(cache()), 0600);

    // Covers an empty file, unfinished JSON, JSON that is not an object, and an object lacking
    // either one of the two names. Each text gets a fresh client, as the fixture's own is already
    // logged in by now.
    for (const char* broken : {"", "{", "[]", R"({"username":"cook"})", R"({"user_token":"t"})"}) {
        std::ofstream(cache(), std::ios::trunc) << broken;
        GameJolt fresh;
        fresh.configure(config());
        EXPECT_FALSE(fresh.restore_cached_login()) << broken;
        EXPECT_FALSE(fresh.logged_in());
    }

#ifndef _WIN32
    // A link planted at the cache's name: its target keeps its mode.
    const std::string elsewhere = cache() + ".elsewhere";
    std::ofstream(elsewhere) << R"({"username":"cook","user_token":"tok123"})";
    ::chmod(elsewhere.c_str(), 0644);
    // The real cache has to go first, because a link cannot be created over an existing name.
    fs::remove(cache());
    fs::create_symlink(elsewhere, cache());
    GameJolt linked;
    linked.configure(config());
    EXPECT_TRUE(linked.restore_cached_login());
    // Reading through the link works, but tightening the mode must not follow it: the target would
    // otherwise go from 0644 to 0600.
    EXPECT_EQ(file_mode(elsewhere), 0644);
    fs::remove(cache());
    fs::remove(elsewhere);
#endif

    // Far more than two names: refused without reading it all.
    std::ofstream(cache()) << R"({"username":"cook","user_token":")" << std::string(200000, 't') << R"("})";
    // The text is well-formed and holds both names, so its size is the one reason left for
    // refusing it.
    GameJolt flooded;
    flooded.configure(config());
    EXPECT_FALSE(flooded.restore_cached_login());
}

// An award made before any login still goes out, with empty user fields; after the login the same
// call carries the remembered pair.
TEST_F(GameJoltClientTest, AwardsGoOutWithTheRememberedPairOrAnEmptyOne) {
    Outcome anon;
    client.award_trophy("100003", on_ok(anon));
    settle();
    Outcome login;
    client.log_in("cook", "tok123", on_ok(login), on_fail(login));
    settle();
    Outcome named;
    client.award_trophy("100004", on_ok(named));
    client.award_trophy("", on_ok(named));  // no id configured: nothing to send
    settle();

    auto reqs = server.requests();
    // In order: the anonymous award, the login, the named award. The call with an empty id adds no
    // fourth request.
    ASSERT_EQ(reqs.size(), 3u);
    EXPECT_EQ(reqs[0].endpoint, "trophies/add-achieved/");
    EXPECT_EQ(reqs[0].params.at("username"), "");
    EXPECT_EQ(reqs[0].params.at("user_token"), "");
    EXPECT_EQ(reqs[0].params.at("trophy_id"), "100003");
    EXPECT_TRUE(reqs[0].signature_ok);
    EXPECT_EQ(anon.ok, 0) << "the service refuses an empty user";
    EXPECT_EQ(reqs[2].params.at("username"), "cook");
    EXPECT_EQ(reqs[2].params.at("user_token"), "tok123");
    EXPECT_EQ(reqs[2].params.at("trophy_id"), "100004");
    EXPECT_TRUE(reqs[2].signature_ok);
    // Both of the last two awards report to this Outcome, so 1 also shows that the empty id did
    // not count as a success.
    EXPECT_EQ(named.ok, 1);
}

TEST_F(GameJoltClientTest, WithoutAPrivateKeyTheClientIsOff) {
    // A usable cache lies ready, so the refused restore below can only come from the missing key.
    std::ofstream(cache()) << R"({"username":"cook","user_token":"tok123"})";
    GameJoltConfig cfg = config();
    cfg.private_key.clear();
    client.configure(cfg);
    EXPECT_FALSE(client.restore_cached_login());

    Outcome o;
    client.log_in("cook", "tok123", on_ok(o), on_fail(o));
    client.award_trophy("100000", on_ok(o));
    EXPECT_EQ(o.fail, 0) << "even a refusal comes later";
    settle();
    // Two calls were made but one failure is counted: the award was given no failure callback.
    EXPECT_EQ(o.fail, 1);
    EXPECT_EQ(o.message, kGameJoltNotConfigured);
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(GameJoltClientTest, ExitWaitsForQueuedRequestsButNotForever) {
    // Two answers of 200 ms each fit well into the 2 s allowed. The limit of 1500 ms below then
    // shows that shutdown returns once the queue is empty and does not sit out its whole time.
    server.delay_ms = 200;
    Outcome o;
    client.award_trophy("100000", on_ok(o));
    client.award_trophy("100001", on_ok(o));
    auto t0 = Clock::now();
    EXPECT_TRUE(client.shutdown(std::chrono::seconds(2)));
    EXPECT_LT(Clock::now() - t0, std::chrono::milliseconds(1500));
    EXPECT_EQ(server.count("trophies/add-achieved/"), 2u);

    // Now the answer takes far longer than the 300 ms allowed, so shutdown has to give up and say
    // so by returning false. The client accepts this award although it was shut down just before.
    server.delay_ms = 5000;
    client.award_trophy("100002", on_ok(o));
    t0 = Clock::now();
    EXPECT_FALSE(client.shutdown(std::chrono::milliseconds(300)));
    EXPECT_LT(Clock::now() - t0, std::chrono::milliseconds(1000)) << "the transfer is dropped at once";
}

// A request stuck where no abort reaches it (the system's name lookup, a
// library whose set-up never returns) holds the exit no longer than its wait.
TEST_F(GameJoltClientTest, ExitWaitsNoLongerThanItsTimeWhateverTheRequestDoes) {
    // Shared with the lambda, because the worker may still be inside the fetch when shutdown
    // returns, and could read the flag after this function's own variable is gone.
    auto release = std::make_shared<std::atomic<bool>>(false);
    // Ignores its arguments and loops until the flag is set, so nothing the client does can end it
    // early.
    client.set_fetch([release](const std::string&, std::size_t, const std::atomic<bool>&) {
        while (!*release) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return platform::HttpAnswer{};
    });
    Outcome o;
    client.award_trophy("100000", on_ok(o));
    const auto t0 = Clock::now();
    EXPECT_FALSE(client.shutdown(std::chrono::seconds(2)));
    // Leaves 200 ms over the 2 s wait for a loaded machine.
    EXPECT_LT(Clock::now() - t0, std::chrono::milliseconds(2200));
    *release = true;
    // The client goes on with a new worker.
    client.set_fetch(nullptr);
    // Just this award can reach the fake service: the first one went into the stuck fetch, so the
    // count below is 1 and not 2.
    client.award_trophy("100001", on_ok(o));
    EXPECT_TRUE(client.shutdown(std::chrono::seconds(2)));
    EXPECT_EQ(server.count("trophies/add-achieved/"), 1u);
}

// -------------------------------------------------------------- title screen

const std::vector<std::string> kTitleRoom = {
    "..............................",
    "..............................",
    "..............................",
    "..............................",
    "..............................",
    "..............................",
    "..............................",
    "..............................",
    "..............................",
    "..A...........................",
    "##############################",
};

constexpr int kKeyTab = 9, kKeyEnter = 13, kKeyBackspace = 8, kKeyJump = 90;

// Keeps every dialog answer that reaches it.
struct Catcher : Entity {
    // Spawned in the gamepad test to see an answer exactly as entities receive it, with its id,
    // status and both texts.
    std::vector<DialogAnswer> got;
    void on_dialog(const DialogAnswer& a) override { got.push_back(a); }
    void on_draw() override {}
};
// Defined at namespace scope, so the kind is registered before a test spawns it by the same id.
KindDef<Catcher> catcher_kind{"test_dialog_catcher"_kind};

// The title room with its title entity; the button comes by itself.
class TitleLoginTest : public ::testing::Test {
protected:
    // Builds the game without starting it, which leaves a test room to write a cache file or stop
    // the server before start() runs the title room.
    void SetUp() override {
        clear_gamejolt_environment();
        server.avatar_png = small_png();
        new_game();
    }
    // TearDown runs before the fixture's members are destroyed, so the client is stopped while the
    // fake service still exists.
    void TearDown() override { gamejolt().shutdown(std::chrono::seconds(2)); }

    void new_game() {
        // Destroys the old harness first. Assigning the new one directly would build it while the
        // old one was still alive.
        game.reset();
        game = std::make_unique<test::Harness>();
        h().add_ascii_room("Titlescreen", kTitleRoom);
        h().add_object("Titlescreen", "pressstart", 480, 270);
    }
    test::Harness& h() { return *game; }
    // The ini is written before the room starts, so that the configuration is there when the title
    // comes up. With false there is none, and the client behaves as not configured.
    void start(bool configured = true) {
        if (configured) test::write_gamejolt_ini(run().data_dir, server);
        h().start("Titlescreen");
    }
    // The first jump press, then the light-up until the option row shows.
    void open_menu() {
        press(kKeyJump);
        h().step(40);
        // optselected stays -1 until the option row shows, and the login button does not react
        // before that.
        ASSERT_NE(the_pressstart()->optselected, -1);
    }
    void press(int key) { h().tap(key); }
    void pad(int button) { h().tap_pad(button); }
    // One step with the mouse at a canvas point, its left button as given.
    void mouse(double x, double y, bool down) {
        // Runs one step by hand in place of the harness's own: the input step is opened before the
        // mouse is set, then the world steps with that state and the clock follows.
        auto& in = h().input();
        in.begin_step();
        in.set_mouse(x, y, down);
        h().world().step();
        h().platform().clock().on_step();
    }
    // Press and release fall on separate steps, so the game sees the button go down and then come
    // up.
    void click(double x, double y) {
        mouse(x, y, true);
        mouse(x, y, false);
    }
    void click_button() {
        GameJoltLogIn* b = button();
        ASSERT_NE(b, nullptr);
        click(b->x.v, b->y.v);
    }
    // Looked up anew on each call, since new_game replaces the whole world; null when there is
    // none. The same goes for the greeting, which a logout removes.
    GameJoltLogIn* button() { return h().world().find_as<GameJoltLogIn>(kGameJoltLogIn); }
    GameJoltUser* greeting() { return h().world().find_as<GameJoltUser>(kGameJoltUser); }
    // The newest dialog is at the back of the list; null when none is open.
    AsyncDialog* top_dialog() {
        auto d = open_dialogs();
        return d.empty() ? nullptr : d.back();
    }
    bool steps_until(const std::function<bool()>& done, int ms = 5000) {
        return run_until([&] { h().step(); }, done, ms);
    }
    // Steps until the client has handed over everything it was asked.
    void settle() {
        ASSERT_TRUE(steps_until([] { return gamejolt().pending() == 0; }));
        // Two further steps let the entities act on the answers just delivered, for instance by
        // opening a message box.
        h().step(2);
    }
    // Logs in through the dialog the button opens, typing on the keyboard.
    void log_in_by_keyboard(const std::string& user, const std::string& token) {
        click_button();
        ASSERT_TRUE(dialog_showing());
        // The typed text is taken up by the following step, so a step has to pass before Tab moves
        // to the token field, or the name could end up in the wrong place.
        h().input().push_text(user);
        h().step();
        press(kKeyTab);
        h().input().push_text(token);
        h().step();
        press(kKeyEnter);
    }
    std::string cache() const { return run().data_dir + "/" + kGameJoltLoginCacheName; }

    // Declared before the harness, so it is destroyed after it.
    FakeGameJolt server;
    std::unique_ptr<test::Harness> game;
};

TEST_F(TitleLoginTest, OnlyTheLatestDialogsAnswerIsUsedAndCancelSendsNothing) {
    start();
    ASSERT_NE(button(), nullptr) << "the title room gets its login button";
    EXPECT_EQ(button()->request, kNone);

    press(kKeyJump);
    h().step(8);
    // Eight steps after the press the title is still lighting up; the 35 further ones below bring
    // the row in.
    ASSERT_EQ(the_pressstart()->optselected, -1);
    click_button();
    EXPECT_FALSE(dialog_showing()) << "the option row is not shown yet";

    h().step(35);
    click_button();
    ASSERT_TRUE(dialog_showing());
    AsyncDialog* first = top_dialog();
    EXPECT_EQ(first->type, AsyncDialog::Type::Login);
    EXPECT_EQ(first->username, "");
    EXPECT_EQ(first->password, "");
    EXPECT_EQ(button()->request, first->dialog_id);

    // Called directly, so that the click reaches the button whatever the open dialog does with the
    // mouse.
    button()->on_click();  // a second click while the first dialog is up
    AsyncDialog* second = top_dialog();
    ASSERT_NE(second, first);
    EXPECT_EQ(button()->request, second->dialog_id);

    // These are valid credentials, so a login would succeed if the answer were used. What rules it
    // out is its id, which no longer matches the button's request.
    first->username = "cook";
    first->password = "tok123";
    first->answer(true);
    h().step(3);
    settle();
    EXPECT_EQ(server.count("users/auth/"), 0u) << "an older dialog's answer is not used";

    // Filled in with valid credentials again, so that the Cancel click is the one thing that stops
    // a login.
    second->username = "cook";
    second->password = "tok123";
    click(600, 385);  // the Cancel button
    ASSERT_FALSE(dialog_showing());
    h().step(3);
    settle();
    EXPECT_EQ(server.count("users/auth/"), 0u) << "a cancelled dialog logs nobody in";
    EXPECT_EQ(greeting(), nullptr);
    EXPECT_TRUE(open_dialogs().empty()) << "and answers with no message";

    click_button();
    AsyncDialog* third = top_dialog();
    ASSERT_NE(third, nullptr);
    third->username = "cook";
    third->password = "tok123";
    third->answer(true);
    // After a superseded and a cancelled dialog the button still works, and the service sees its
    // first login request.
    ASSERT_TRUE(steps_until([&] { return greeting() != nullptr; }));
    EXPECT_EQ(server.count("users/auth/"), 1u);
    EXPECT_EQ(server.requests().front().params.at("username"), "cook");
}

TEST_F(TitleLoginTest, CancelWithNoAccountSetUpShowsNothing) {
    start(false);  // the copy as shipped: no game on the service configured
    open_menu();
    click_button();
    ASSERT_TRUE(dialog_showing());
    h().input().push_text("cook");
    h().step();
    press(27);  // Escape
    // Without a configuration a login attempt would end in an error box, as the failure test below
    // shows. Thirty steps give such a box time to appear if the cancel had started one.
    h().step(30);
    EXPECT_TRUE(open_dialogs().empty()) << "no error box follows a cancel";
    EXPECT_EQ(greeting(), nullptr);
    EXPECT_EQ(the_pressstart()->start, 0) << "the title waits on its menu";
}

TEST_F(TitleLoginTest, LogsInFromTheTitleGreetsTheUserAndLogsOut) {
    start();
    open_menu();
    click_button();
    ASSERT_TRUE(dialog_showing());

    // The dialog holds the keyboard: the jump key does not start the game.
    press(kKeyJump);
    // The press went to the dialog; without one open on this menu, the jump key would start the
    // game.
    EXPECT_EQ(the_pressstart()->start, 0);

    h().input().push_text("cookx");
    h().step();
    press(kKeyBackspace);
    EXPECT_EQ(top_dialog()->username, "cook");
    press(kKeyTab);
    h().input().push_text("tok123");
    h().step();
    // Throws away the texts collected so far, so that the loop below sees just what the next step
    // draws.
    h().world().draw().take_texts();
    h().step();
    bool name_shown = false;
    for (const auto& t : h().world().draw().take_texts()) {
        EXPECT_EQ(t.text.find("tok123"), std::string::npos) << "the token is masked";
        name_shown = name_shown || t.text == "cook";
    }
    EXPECT_TRUE(name_shown);
    press(kKeyEnter);
    EXPECT_FALSE(dialog_showing());

    ASSERT_TRUE(steps_until([&] { return greeting() != nullptr; }));
    GameJoltUser* g = greeting();
    EXPECT_EQ(g->x, 200);
    EXPECT_EQ(g->y, 250);
    EXPECT_EQ(g->depth, -6);
    // The greeting comes with the login, but the name comes from a second request for the user's
    // record, so it is filled in some steps later.
    ASSERT_TRUE(steps_until([&] { return greeting()->my_username == "cook"; }));
    EXPECT_EQ(g->greeting(), "Welcome back, cook!");
    EXPECT_EQ(g->my_id, "17441");
    EXPECT_EQ(g->my_type, "User");
    EXPECT_EQ(g->my_signed_up, "1 year ago");
    EXPECT_EQ(g->my_last_logged_in_timestamp, "1502471605");
    EXPECT_EQ(g->my_developer_name, "cook dev");
    EXPECT_EQ(g->my_avatar_url, server.origin() + "/avatar.png");
    // The avatar is one more download after the record, hence another wait. The count falls back
    // to 0 at logout, which shows the texture is released.
    ASSERT_TRUE(steps_until([] { return avatar_textures_alive() == 1; }));
    EXPECT_NE(g->spr, 0);

    const double before = g->loginy.v;
    h().step();
    // Each step covers 12% of the distance left to 35. From the start at -64 the first step gives
    // -64 + 99 * 0.12 = -52.12; after 120 steps less than 0.0001 of the 99 is left, well within
    // the tolerance below.
    EXPECT_NEAR(g->loginy.v, before + (35 - before) * 0.12, 1e-9);
    h().step(120);
    EXPECT_NEAR(g->loginy.v, 35, 0.01);
    EXPECT_EQ(button()->image_index, 1);
    EXPECT_EQ(file_mode(cache()), 0600);

    click_button();
    EXPECT_EQ(greeting(), nullptr);
    EXPECT_EQ(avatar_textures_alive(), 0);
    EXPECT_FALSE(gamejolt().logged_in());
    EXPECT_FALSE(fs::exists(cache()));
    // The greeting and the login go with the click itself, while the button's picture is checked
    // after one more step.
    h().step();
    EXPECT_EQ(button()->image_index, 0);
    EXPECT_FALSE(dialog_showing()) << "a click while logged in only logs out";
}

TEST_F(TitleLoginTest, AFailedLogInSaysWhyInAMessageBox) {
    // A box holds "Error: " followed by the client's message. Status 500 runs neither callback, so
    // nothing opens a box. The row that stops the server comes last because it is not started
    // again.
    const struct {
        const char* name;
        const char* token;
        bool configured;
        int status;
        bool stop_server;
        std::string box;  // empty: no message box
    } cases[] = {
        {"wrong token", "wrong", true, 0, false,
         "Error: No user could be found matching these credentials."},
        {"not set up", "tok123", false, 0, false, std::string("Error: ") + kGameJoltNotConfigured},
        {"status 500", "tok123", true, 500, false, ""},
        {"no server", "tok123", true, 0, true, "Error: Request Failed. Maybe No Internet"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row gets a new game, so no dialog, greeting or ini file is left over from the row
        // before.
        new_game();
        server.force_status = c.status;
        if (c.stop_server) server.stop();
        start(c.configured);
        open_menu();
        log_in_by_keyboard("cook", c.token);
        settle();
        EXPECT_EQ(greeting(), nullptr);
        EXPECT_FALSE(gamejolt().logged_in());
        EXPECT_EQ(button()->image_index, 0);
        if (c.box.empty()) {
            EXPECT_FALSE(dialog_showing());
            continue;
        }
        ASSERT_TRUE(dialog_showing());
        EXPECT_EQ(top_dialog()->type, AsyncDialog::Type::Message);
        EXPECT_EQ(top_dialog()->text, c.box);
        click(480, 370);  // its one button
        h().step();
        EXPECT_FALSE(dialog_showing());
    }
}

TEST_F(TitleLoginTest, ARestoredLoginGreetsAtOnceAndAFailedFetchSaysSoPlainly) {
    // Written before start(), so that the title finds a cached login when it comes up.
    ASSERT_TRUE(platform::write_file_atomic(cache(), R"({"username":"cook","user_token":"tok123"})"));
    server.stop();
    start();
    GameJoltUser* g = greeting();
    ASSERT_NE(g, nullptr);
    // The name is still empty here: the login was restored from the cache, but the greeting takes
    // its name from the fetched record.
    EXPECT_EQ(g->greeting(), "Welcome back, !");
    EXPECT_TRUE(gamejolt().logged_in());
    settle();
    ASSERT_TRUE(dialog_showing());
    // The bare message, without the "Error: " that a failed login puts in front.
    EXPECT_EQ(top_dialog()->text, kGameJoltNoInternet);
    EXPECT_EQ(button()->image_index, 1);
    EXPECT_EQ(g->loginy, -64) << "the greeting waits for the title to unlock";

    press(kKeyEnter);
    ASSERT_FALSE(dialog_showing());
    open_menu();
    // The title has unlocked, so the greeting is on its way from -64 to 35 but not there yet.
    EXPECT_GT(g->loginy, -64);
    EXPECT_LT(g->loginy, 35);
}

TEST_F(TitleLoginTest, NoStepWaitsOnASlowService) {
    server.delay_ms = 2000;
    start();
    open_menu();
    log_in_by_keyboard("cook", "tok123");
    // Puts a trophy award on its way while the login is still unanswered, so the steps are timed
    // with more than one request open.
    trophy_push(1, "tutorial2");
    double slowest = 0;
    auto t0 = Clock::now();
    ASSERT_TRUE(steps_until(
        [&] {
            // The condition takes a timed step of its own besides the untimed one steps_until
            // makes between checks, so about half of the steps are measured. It stops once the
            // greeting is there.
            if (greeting() == nullptr) {
                auto s0 = Clock::now();
                h().step();
                slowest = std::max(slowest, std::chrono::duration<double, std::milli>(Clock::now() - s0).count());
            }
            return greeting() != nullptr;
        },
        10000));
    // Without this lower bound the test could pass on a service that answered at once, and the
    // slowest step would prove nothing.
    EXPECT_GE(Clock::now() - t0, std::chrono::milliseconds(1500)) << "the answer took its time";
    EXPECT_LT(slowest, 250) << "yet no step waited for it";
}

TEST_F(TitleLoginTest, TheDialogWorksFromTheGamepadAlone) {
    start();
    open_menu();
    click_button();
    ASSERT_TRUE(dialog_showing());
    AsyncDialog* d = top_dialog();
    const int id = d->dialog_id;

    pad(platform::pad::kFace1);  // on the name field: the on-screen keyboard
    ASSERT_TRUE(d->keyboard_open);
    pad(platform::pad::kFace1);  // "1"
    // The cursor starts on "1" and three rows down from it is "z".
    for (int i = 0; i < 3; ++i) pad(platform::pad::kPadDown);
    pad(platform::pad::kFace1);  // "z"
    pad(platform::pad::kFace4);  // shift
    pad(platform::pad::kFace1);  // "Z"
    pad(platform::pad::kFace3);  // and rubbed out again
    // What was typed is 1, z, Z, and the last was rubbed out.
    EXPECT_EQ(d->username, "1z");
    pad(platform::pad::kFace2);  // back to the fields
    EXPECT_FALSE(d->keyboard_open);
    pad(platform::pad::kPadDown);
    EXPECT_EQ(d->focus, AsyncDialog::kToken);
    pad(platform::pad::kFace1);
    pad(platform::pad::kFace1);
    // The first press opened the keyboard and the second typed. The result is "Z" and not "1"
    // because the cursor and the shift were kept from the name field.
    EXPECT_EQ(d->password, "Z");

    // Spawned just before the confirming press, so the one answer it catches is the one Start
    // sends.
    auto* catcher = dynamic_cast<Catcher*>(h().world().spawn("test_dialog_catcher"_kind, 0, 0));
    pad(platform::pad::kStart);
    ASSERT_EQ(catcher->got.size(), 1u);
    EXPECT_EQ(catcher->got[0].id, id);
    EXPECT_EQ(catcher->got[0].status, 1);
    EXPECT_EQ(catcher->got[0].username, "1z");
    EXPECT_EQ(catcher->got[0].password, "Z");
}

}  // namespace
}  // namespace vt
