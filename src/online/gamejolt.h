// A client for the Game Jolt game API (version 1_2).
//
// Requests go out on a worker thread; their success and failure actions run
// on the game thread, from poll(), in a step after the one that asked. No
// call here ever waits on the network.
//
// The game's account on the service (game id, private key, trophy ids) is
// configuration, read from "gamejolt.ini" in the data folder and overridable
// from the environment; without a private key the client is off and every
// request is refused locally.
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/http.h"
#include "platform/platform.h"

namespace vt {

inline constexpr const char* kGameJoltIniName = "gamejolt.ini";
inline constexpr const char* kGameJoltLoginCacheName = "gamejolt_login.json";
inline constexpr const char* kGameJoltDefaultBaseUrl = "https://api.gamejolt.com/api/game/v1_2/";
// What a failure action receives when the service could not be reached.
inline constexpr const char* kGameJoltNoInternet = "Request Failed. Maybe No Internet";
// What it receives when this copy of the game has no service account set up.
inline constexpr const char* kGameJoltNotConfigured =
    "Game Jolt is not set up for this copy of the game.";
inline constexpr int kTrophyCount = 7;

struct GameJoltConfig {
    std::string game_id;
    std::string private_key;
    std::string base_url = kGameJoltDefaultBaseUrl;  // always ends in '/'
    std::array<std::string, kTrophyCount> trophy_ids;
    // Score tables of the speedrun routes, by their keys ("tutorial",
    // "butcher", "full"); a route without one posts nothing.
    std::map<std::string, std::string> score_tables;
    std::string data_dir;  // where the login cache lives; empty: no cache

    bool enabled() const { return !game_id.empty() && !private_key.empty(); }
};

// Section "GameJolt" of "gamejolt.ini" in `data_dir` (keys "GameID",
// "PrivateKey", "BaseURL", "Trophy0".."Trophy6", "ScoreTableTutorial",
// "ScoreTableButcher", "ScoreTableFull"), then the environment:
// VANTORRA_GJ_GAME_ID, VANTORRA_GJ_PRIVATE_KEY and VANTORRA_GJ_BASE_URL win
// over the file when set and not empty.
GameJoltConfig gamejolt_load_config(const std::string& data_dir);

// Percent-encoding of everything but the unreserved characters A-Z a-z 0-9 - _ . ~
std::string url_encode(std::string_view s);
// The service's signature: MD5 of the full request URL followed by the private key.
std::string gamejolt_signature(const std::string& url, const std::string& private_key);

// Only TLS leaves the machine: plain HTTP is accepted for loopback hosts
// (a local test or proxy) and nothing else.
bool gamejolt_url_allowed(const std::string& url);

// One record of an answer (a user), every value as text.
using GjRecord = std::map<std::string, std::string>;
using GjSuccess = std::function<void(const GjRecord&)>;
using GjFailure = std::function<void(const std::string& message)>;

class GameJolt {
public:
    using Params = std::vector<std::pair<std::string, std::string>>;

    GameJolt();
    ~GameJolt();  // waits up to two seconds for queued requests
    GameJolt(const GameJolt&) = delete;
    GameJolt& operator=(const GameJolt&) = delete;

    // Takes a new configuration. Actions of requests made before it are
    // dropped (they belong to a game that is gone); the login is forgotten
    // until restored again.
    void configure(GameJoltConfig c);
    const GameJoltConfig& config() const { return cfg_; }
    bool enabled() const { return cfg_.enabled(); }

    // ---- the calls the game makes ----
    // Reads the login cache; true (and logged in from now on) when it holds a
    // user name and token. No request is made.
    bool restore_cached_login();
    bool logged_in() const { return logged_in_; }
    const std::string& username() const { return username_; }
    // users/auth/ with the pair. On success the pair is remembered, cached
    // and the user counts as logged in before `ok` runs.
    void log_in(const std::string& username, const std::string& token, GjSuccess ok,
                GjFailure fail);
    // Forgets the pair and deletes the cache. Immediate.
    void log_out();
    // users/ for the remembered user name; `ok` gets the first user record.
    void fetch_own_user(GjSuccess ok, GjFailure fail);
    // trophies/add-achieved/ with the remembered pair (empty when nobody is
    // logged in). Without a trophy id nothing is sent.
    void award_trophy(const std::string& trophy_id, GjSuccess ok);
    // scores/add/ to table `table_id` with the remembered pair, like a
    // trophy: `score` is the text the table shows, `sort` orders it. Without
    // a table id nothing is sent.
    void add_score(const std::string& table_id, const std::string& score, std::int64_t sort,
                   const std::string& extra_data, GjSuccess ok);
    // A picture (the avatar) fetched and decoded off the game thread; `ok`
    // runs only when it arrived as a readable image.
    void fetch_image(const std::string& url, std::function<void(platform::Image&&)> ok);

    // ---- running ----
    // Runs the actions of finished requests; the game thread calls it once a step.
    void poll();
    // Requests made and not yet polled (queued, on the wire or finished).
    size_t pending() const;
    // Waits up to `wait` for the queued requests, abandons what is left and
    // stops the worker, all within `wait` (at least a moment for the worker
    // to put an abandoned transfer away), whatever the request is doing: a
    // worker stuck in the system's name lookup or in the library's set-up is
    // let go and the process may end under it. True when nothing was
    // abandoned. Later requests start a new worker.
    bool shutdown(std::chrono::milliseconds wait);

    // What the worker fetches with (the network by default); tests stand in.
    using Fetch = std::function<platform::HttpAnswer(const std::string& url, std::size_t max_bytes,
                                                     const std::atomic<bool>& abort)>;
    void set_fetch(Fetch f);

    // The signed request URL for an endpoint ("users/auth/"): the parameters
    // URL-encoded, game_id first, format=json last, then the signature.
    std::string signed_url(const std::string& endpoint, const Params& params) const;

    std::string login_cache_path() const;

    struct Reply;  // one finished request, as the worker saw it

private:
    struct Worker;
    void submit(std::string url, size_t max_bytes, bool decode_image,
                std::function<void(Reply&)> done);
    void fail_later(GjFailure fail, std::string message);
    void api(const std::string& endpoint, const Params& params,
             std::function<void(const GjRecord& first)> on_ok, GjFailure fail,
             const char* list_key = nullptr);
    bool write_cache() const;

    GameJoltConfig cfg_;
    std::string username_, token_;
    bool logged_in_ = false;
    uint64_t generation_ = 1;
    std::unique_ptr<Worker> worker_;
};

// The game's one client. Configured by the trophy registry's creation.
GameJolt& gamejolt();

}  // namespace vt
