// The requests of the online client against the local stand-in for the
// service, and the game's start costing nothing for them until one is made.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#ifndef _WIN32
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
extern char** environ;
#endif

#include "fixtures/gamejolt/fake_service.h"
#include "harness.h"
#include "online/gamejolt.h"
#include "platform/http.h"
#include "platform/system.h"

namespace vt {
namespace {

namespace fs = std::filesystem;

TEST(HttpGet, AnAnswerCountsUpToItsSizeLimitAndErrorStatusesAreAnswers) {
    test::FakeGameJolt server;
    server.avatar_png = std::string(1000, 'p');
    const std::string url = server.origin() + "/avatar.png";
    const struct {
        const char* name;
        std::size_t max_bytes;
        int forced_status;  // 0: the file as it is
        bool reached;
        std::int32_t status;
        std::int64_t body;  // that many of the file's bytes; -1: the error page, unchecked
    } cases[] = {
        {"exactly the limit", 1000, 0, true, 200, 1000},
        {"a byte over it", 999, 0, false, 0, 0},
        {"an error status", 1000, 404, true, 404, -1},
    };
    const std::atomic<bool> abort{false};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.force_status = c.forced_status;
        const platform::HttpAnswer a = platform::http_get(url, c.max_bytes, abort);
        EXPECT_EQ(a.reached, c.reached);
        EXPECT_EQ(a.status, c.status);
        if (c.body >= 0) {
            EXPECT_EQ(a.body, server.avatar_png.substr(0, std::size_t(c.body)));
        }
    }
}

#ifndef _WIN32
// The game as a player starts it; killed when the test is done with it.
class GameProcess {
public:
    explicit GameProcess(std::vector<std::string> args) {
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (::posix_spawn(&pid_, argv[0], nullptr, nullptr, argv.data(), environ) != 0) pid_ = -1;
    }
    ~GameProcess() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    bool running() {
        if (pid_ <= 0) return false;
        if (::waitpid(pid_, nullptr, WNOHANG) == 0) return true;
        pid_ = -1;
        return false;
    }
    std::string maps() const {
        std::ifstream in("/proc/" + std::to_string(pid_) + "/maps");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    pid_t pid_ = -1;
};
#endif

TEST(HttpLibrary, TheGameMapsLibcurlOnlyOnceItMakesARequest) {
#if defined(_WIN32)
    GTEST_SKIP() << "the Windows build links curl in";
#elif !defined(VT_HAVE_CURL)
    GTEST_SKIP() << "built without curl";
#else
    if (!fs::exists("/proc/self/maps")) GTEST_SKIP() << "no /proc to read the game's mappings from";
    test::clear_gamejolt_environment();
    const struct {
        const char* name;
        bool logged_in;  // the service set up and a login cached: the title asks for the user
    } cases[] = {
        {"a fresh start", false},
        {"a restored login", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::FakeGameJolt server;
        const std::string dir = platform::make_temp_dir("vantorra-http-");
        ASSERT_FALSE(dir.empty());
        if (c.logged_in) {
            test::write_gamejolt_ini(dir, server);
            std::ofstream(dir + "/" + kGameJoltLoginCacheName)
                << R"({"username":"cook","user_token":"tok123"})";
        }
        const std::string trace = dir + "/trace.jsonl";
        std::string maps;
        {
            GameProcess game({VT_GAME_BINARY, "--headless", "--room", "Titlescreen", "--steps",
                              "1000000000", "--data-dir", dir, "--trace", trace});
            // Steps are being taken once the trace has some; the user is
            // asked for by then or soon after.
            auto ready = [&] {
                std::error_code ec;
                const auto bytes = fs::file_size(trace, ec);
                return !ec && bytes > 0 && (!c.logged_in || server.count("users/") > 0);
            };
            ASSERT_TRUE(test::run_until([] {}, [&] { return ready() || !game.running(); }, 20000));
            ASSERT_TRUE(game.running()) << "the game stopped early";
            maps = game.maps();
        }
        ASSERT_NE(maps.find("libSDL2"), std::string::npos) << "the mappings list its libraries";
        EXPECT_EQ(maps.find("libcurl") != std::string::npos, c.logged_in);
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
#endif
}

}  // namespace
}  // namespace vt
