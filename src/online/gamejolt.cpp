/*
 * Sends signed requests to the Game Jolt service and hands the answers back without making the
 * game wait on the network. A call such as log_in goes through api() and submit() into a queue, a
 * worker thread performs the transfer, and poll() runs the callbacks on the thread that calls it.
 * In a browser the asynchronous fetch takes the thread's place, but its answers end in the same
 * finished list. configure() must supply the settings first, and it invalidates requests made
 * before it. The login is kept in memory and in a cache file that restore_cached_login() reads
 * back.
 */
#include "online/gamejolt.h"

#include <atomic>
#include <cctype>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>

#include <nlohmann/json.hpp>
#include <stb/stb_image.h>

#include "online/md5.h"
#include "platform/files.h"
#include "platform/http.h"
#include "platform/ini.h"
#include "platform/private_file.h"
#include "platform/text.h"

namespace vt {

namespace {

using json = nlohmann::json;

constexpr size_t kApiMaxBytes = 256 * 1024;
constexpr size_t kImageMaxBytes = 4 * 1024 * 1024;
constexpr int kImageMaxSide = 1024;

using platform::trim;

// A variable that is unset or blank gives the fallback, so setting one to spaces does not erase a
// value from the ini file.
std::string env_or(const char* name, const std::string& fallback) {
    const char* v = std::getenv(name);
    if (!v) return fallback;
    std::string s = trim(v);
    return s.empty() ? fallback : s;
}

std::string lower(std::string s) {
    // The cast matters: std::tolower is undefined for a negative char, which bytes above 127 are
    // where char is signed.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Accepts success as a boolean, as the text "true" in upper or lower case, or as a nonzero number.
// Null, objects and arrays count as false.
bool truthy(const json& v) {
    if (v.is_boolean()) return v.get<bool>();
    if (v.is_string()) return lower(v.get<std::string>()) == "true";
    if (v.is_number()) return v.get<double>() != 0;
    return false;
}

// Flattens a value to text: the number 12 becomes "12", null becomes empty, and a nested object
// becomes its JSON source.
std::string as_text(const json& v) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_null()) return "";
    return v.dump();
}

GjRecord to_record(const json& obj) {
    GjRecord r;
    if (!obj.is_object()) return r;
    for (auto it = obj.begin(); it != obj.end(); ++it) r[it.key()] = as_text(it.value());
    return r;
}

}  // namespace

// ------------------------------------------------------------- configuration

GameJoltConfig gamejolt_load_config(const std::string& data_dir) {
    GameJoltConfig c;
    c.data_dir = data_dir;
    // Without a data folder the ini file is skipped and the settings come from the defaults and
    // the environment.
    if (!data_dir.empty()) {
        IniFile ini = IniFile::open(data_dir + "/" + kGameJoltIniName);
        c.game_id = trim(ini.read_string("GameJolt", "GameID", ""));
        c.private_key = trim(ini.read_string("GameJolt", "PrivateKey", ""));
        std::string base = trim(ini.read_string("GameJolt", "BaseURL", ""));
        if (!base.empty()) c.base_url = base;
        for (int i = 0; i < kTrophyCount; ++i)
            c.trophy_ids[size_t(i)] = trim(ini.read_string("GameJolt", "Trophy" + std::to_string(i), ""));
        for (const auto& [key, name] : {std::pair{"tutorial", "ScoreTableTutorial"},
                                        std::pair{"butcher", "ScoreTableButcher"},
                                        std::pair{"full", "ScoreTableFull"}}) {
            std::string id = trim(ini.read_string("GameJolt", name, ""));
            // A table without an id gets no entry of its own from the ini file, rather than an
            // empty one.
            if (!id.empty()) c.score_tables[key] = id;
        }
    }
    // Read after the ini file, so the environment wins over it.
    c.game_id = env_or("VANTORRA_GJ_GAME_ID", c.game_id);
    c.private_key = env_or("VANTORRA_GJ_PRIVATE_KEY", c.private_key);
    c.base_url = env_or("VANTORRA_GJ_BASE_URL", c.base_url);
    return c;
}

// Works byte by byte, so a multi-byte UTF-8 character becomes several escapes. A space is 32: 32
// >> 4 is 2 and 32 & 15 is 0, which gives "%20".
std::string url_encode(std::string_view s) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(s.size());
    // Unsigned, so that the shift below indexes hex with 0 to 15 and std::isalnum gets a valid
    // argument.
    for (unsigned char c : s) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string gamejolt_signature(const std::string& url, const std::string& private_key) {
    return md5_hex(url + private_key);
}

bool gamejolt_url_allowed(const std::string& url) {
    size_t sep = url.find("://");
    if (sep == std::string::npos) return false;
    std::string scheme = lower(url.substr(0, sep));
    size_t start = sep + 3;
    size_t end = url.find_first_of("/?#", start);
    std::string authority = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // A user part ("host@elsewhere") only ever serves to disguise the host.
    if (authority.empty() || authority.find('@') != std::string::npos) return false;
    std::string host;
    if (authority[0] == '[') {
        // A bracketed IPv6 address contains colons, so it is cut at the bracket instead of the
        // first colon: "[::1]:8080" gives "[::1]".
        size_t close = authority.find(']');
        if (close == std::string::npos) return false;
        host = authority.substr(0, close + 1);
    } else {
        host = authority.substr(0, authority.find(':'));
    }
    host = lower(host);
    if (host.empty()) return false;
    if (scheme == "https") return true;
    if (scheme == "http") return host == "127.0.0.1" || host == "localhost" || host == "[::1]";
    return false;
}

// -------------------------------------------------------------------- worker

struct GameJolt::Reply {
    bool reached = false;  // an HTTP answer came back
    std::int32_t status = 0;
    std::string body;
    bool image_ok = false;
    platform::Image image;
};

namespace {

struct Job {
    // The client's generation at the time of the request; poll() drops the callback when
    // configure() has moved on since.
    uint64_t generation = 0;
    std::string url;  // empty: answered locally, nothing to send
    size_t max_bytes = 0;
    bool decode_image = false;
    std::function<void(GameJolt::Reply&)> done;  // the game thread's part
};

}  // namespace

// What the game thread and the worker thread share. The mutex guards the hand-over: an item goes
// from queue to perform() to finished, and one thread at a time owns it, so its reply needs no
// lock of its own.
struct GameJolt::Worker {
    struct Item {
        Job job;
        Reply reply;
    };

    std::mutex m;
    std::condition_variable wake;  // the worker: work or stop
    std::condition_variable idle;  // shutdown: the queue ran dry
    std::deque<std::unique_ptr<Item>> queue;
    // Answers waiting for poll(), which runs their callbacks.
    std::vector<std::unique_ptr<Item>> finished;
    bool busy = false;
    bool stop = false;
    // Requests the browser is making (no thread there); each holds `alive`
    // so an answer after the client is gone is dropped.
    size_t in_browser = 0;
    std::shared_ptr<Worker*> alive = std::make_shared<Worker*>(this);
    // Atomic because the fetch receives it and may look at it while the mutex is not held.
    std::atomic<bool> abort{false};
    bool exited = false;           // run() has returned
    std::condition_variable gone;  // shutdown: the thread is done
    GameJolt::Fetch fetch = platform::http_get;
    std::thread thread;

    void start() {
        // A running thread is left alone. After shutdown() has joined the old one, joinable() is
        // false and the next submit() starts a new thread.
        if (thread.joinable()) return;
        stop = false;
        abort = false;
        exited = false;
        thread = std::thread([this] { run(); });
    }

    void run() {
        std::unique_lock<std::mutex> lock(m);
        for (;;) {
            wake.wait(lock, [&] { return stop || !queue.empty(); });
            // Tested before the queue is touched, so a stop takes effect even when work is still
            // waiting.
            if (stop) break;
            std::unique_ptr<Item> it = std::move(queue.front());
            queue.pop_front();
            busy = true;
            // The transfer runs without the lock; otherwise submit() and poll() would block the
            // game for as long as the network takes.
            lock.unlock();
            perform(*it);
            lock.lock();
            busy = false;
            // Clearing busy and adding to finished happen under one lock, so pending() never sees
            // the item in neither place.
            finished.push_back(std::move(it));
            if (queue.empty()) idle.notify_all();
        }
        exited = true;
        idle.notify_all();
        gone.notify_all();
    }

    void perform(Item& it) {
        // The reply keeps its defaults, so the callback sees reached as false, just as when the
        // network is down.
        if (!gamejolt_url_allowed(it.job.url)) return;  // never reached
        platform::HttpAnswer a = fetch(it.job.url, it.job.max_bytes, abort);
        it.reply.reached = a.reached;
        it.reply.status = a.status;
        it.reply.body = std::move(a.body);
        if (it.job.decode_image && it.reply.reached && it.reply.status == 200) decode(it.reply);
    }

    static void decode(Reply& r) {
        int w = 0, h = 0, n = 0;
        const auto* data = reinterpret_cast<const stbi_uc*>(r.body.data());
        const int len = static_cast<int>(r.body.size());
        // Reads the size from the image header before decoding, so a small file that declares a
        // huge picture costs no large buffer. At the limit the pixels take 1024 * 1024 * 4 bytes,
        // or 4 MiB.
        if (!stbi_info_from_memory(data, len, &w, &h, &n)) return;
        if (w <= 0 || h <= 0 || w > kImageMaxSide || h > kImageMaxSide) return;
        // The final 4 asks for RGBA whatever the file holds, which is why the copy below uses 4
        // bytes a pixel and not n.
        stbi_uc* px = stbi_load_from_memory(data, len, &w, &h, &n, 4);
        if (!px) return;
        r.image.w = w;
        r.image.h = h;
        r.image.rgba.assign(px, px + size_t(w) * size_t(h) * 4);
        stbi_image_free(px);
        r.image_ok = true;
    }
};

// -------------------------------------------------------------------- client

GameJolt::GameJolt() : worker_(std::make_unique<Worker>()) {}

// Gives queued requests, such as a last score, up to two seconds to go out before the client goes.
GameJolt::~GameJolt() { shutdown(std::chrono::seconds(2)); }

void GameJolt::configure(GameJoltConfig c) {
    // signed_url() joins the endpoint directly to the base, so the slash has to be there.
    if (!c.base_url.empty() && c.base_url.back() != '/') c.base_url += '/';
    cfg_ = std::move(c);
    // Requests still under way belong to the old settings; with the new number their answers are
    // thrown away instead of logging in or reporting under the new ones.
    ++generation_;
    username_.clear();
    token_.clear();
    logged_in_ = false;
}

// The signature is computed over the full address before it, format included, followed by the
// private key. It must therefore be added last, and a parameter added after it would not be
// covered.
std::string GameJolt::signed_url(const std::string& endpoint, const Params& params) const {
    std::string url = cfg_.base_url + endpoint + "?game_id=" + url_encode(cfg_.game_id);
    for (const auto& [k, v] : params) url += "&" + url_encode(k) + "=" + url_encode(v);
    url += "&format=json";
    return url + "&signature=" + gamejolt_signature(url, cfg_.private_key);
}

// Queues one request; done runs later from poll(), also when the address is refused or the
// transfer fails.
void GameJolt::submit(std::string url, size_t max_bytes, bool decode_image,
                      std::function<void(Reply&)> done) {
    auto it = std::make_unique<Worker::Item>();
    it->job.generation = generation_;
    it->job.url = std::move(url);
    it->job.max_bytes = max_bytes;
    it->job.decode_image = decode_image;
    it->job.done = std::move(done);
    if (platform::http_in_browser()) {
        Worker& w = *worker_;
        if (!gamejolt_url_allowed(it->job.url)) {  // never reached, as on the desktop
            w.finished.push_back(std::move(it));
            return;
        }
        ++w.in_browser;
        const std::string u = it->job.url;
        const size_t limit = it->job.max_bytes;
        // A weak reference, so a pending browser request does not keep the token alive and lock()
        // fails once the worker has been destroyed.
        std::weak_ptr<Worker*> alive = w.alive;
        std::shared_ptr<Worker::Item> item(std::move(it));
        platform::http_get_async(u, limit, [alive, item](platform::HttpAnswer&& a) {
            auto owner = alive.lock();
            if (!owner) return;
            Worker& w = **owner;
            --w.in_browser;
            item->reply.reached = a.reached;
            item->reply.status = a.status;
            item->reply.body = std::move(a.body);
            if (item->job.decode_image && item->reply.reached && item->reply.status == 200)
                Worker::decode(item->reply);
            w.finished.push_back(std::make_unique<Worker::Item>(std::move(*item)));
        });
        return;
    }
    std::lock_guard<std::mutex> lock(worker_->m);
    // Called with the mutex held; a new thread waits for it in run() and then finds the item
    // already queued.
    worker_->start();
    worker_->queue.push_back(std::move(it));
    worker_->wake.notify_one();
}

// Delivers a failure through poll() rather than inside the caller's own call, so callers see the
// same order of events as with a real request.
void GameJolt::fail_later(GjFailure fail, std::string message) {
    auto it = std::make_unique<Worker::Item>();
    it->job.generation = generation_;
    it->job.done = [fail = std::move(fail), message = std::move(message)](Reply&) {
        if (fail) fail(message);
    };
    std::lock_guard<std::mutex> lock(worker_->m);
    worker_->finished.push_back(std::move(it));
}

void GameJolt::poll() {
    std::vector<std::unique_ptr<Worker::Item>> done;
    {
        std::lock_guard<std::mutex> lock(worker_->m);
        // The list is taken under the lock but the callbacks run without it. A callback may start
        // another request, and submit() locks the same mutex, which would deadlock if it were
        // still held here.
        done.swap(worker_->finished);
    }
    for (auto& it : done)
        if (it->job.generation == generation_ && it->job.done) it->job.done(it->reply);
}

// Counts requests until poll() has taken them: two queued, one in transfer and one finished make
// 4.
size_t GameJolt::pending() const {
    std::lock_guard<std::mutex> lock(worker_->m);
    return worker_->queue.size() + (worker_->busy ? 1 : 0) + worker_->finished.size() +
           worker_->in_browser;
}

void GameJolt::set_fetch(Fetch f) {
    std::lock_guard<std::mutex> lock(worker_->m);
    // An empty function brings back the normal HTTP fetch.
    worker_->fetch = f ? std::move(f) : Fetch(platform::http_get);
}

// Waits first for the queue to run dry, then tells the thread to stop. With a wait of 2000 ms the
// grace is 250, so requests get until 1750 ms and an aborted transfer the time left until 2000.
// Returns true when no queued or running work was cut off; the client can be used again afterwards
// either way.
bool GameJolt::shutdown(std::chrono::milliseconds wait) {
    using Clock = std::chrono::steady_clock;
    Worker& w = *worker_;
    bool complete;
    // The end of the wait is kept for a transfer told to stop to put
    // itself away (it gives up within a slice).
    const auto grace = std::min<std::chrono::milliseconds>(wait, std::chrono::milliseconds(250));
    const auto deadline = Clock::now() + std::max<std::chrono::milliseconds>(wait, std::chrono::milliseconds(100));
    bool ended;
    {
        std::unique_lock<std::mutex> lock(w.m);
        // No thread is running, so there is nothing to wait for or join.
        if (!w.thread.joinable()) return w.queue.empty();
        w.idle.wait_until(lock, deadline - grace, [&] { return w.queue.empty() && !w.busy; });
        complete = w.queue.empty() && !w.busy;
        // Requests not yet begun are dropped here, and their callbacks never run.
        w.queue.clear();
        w.stop = true;
        w.abort = true;
        w.wake.notify_all();
        ended = w.gone.wait_until(lock, deadline, [&] { return w.exited; });
    }
    if (!ended) {
        // Stuck where no abort reaches (a name lookup, the library's own
        // set-up): let it be, with the worker it uses, and start afresh.
        w.thread.detach();
        // Taken before the worker is given away, so that a fetch set through set_fetch() carries
        // over to the new one.
        Fetch fetch = w.fetch;
        {
            // It may run until the process ends, so it is never freed (and
            // stays reachable, which leak checkers count as kept).
            static std::mutex let_go_mutex;
            static auto* let_go = new std::vector<std::unique_ptr<Worker>>;
            std::lock_guard<std::mutex> lock(let_go_mutex);
            let_go->push_back(std::move(worker_));
        }
        worker_ = std::make_unique<Worker>();
        worker_->fetch = std::move(fetch);
        return false;
    }
    // Joined outside the lock, since run() needs the mutex to finish. Answers already in finished
    // stay there for a later poll().
    w.thread.join();
    std::lock_guard<std::mutex> lock(w.m);
    w.stop = false;
    w.abort = false;
    return complete;
}

void GameJolt::api(const std::string& endpoint, const Params& params,
                   std::function<void(const GjRecord&)> on_ok, GjFailure fail,
                   const char* list_key) {
    if (!enabled()) {
        fail_later(std::move(fail), kGameJoltNotConfigured);
        return;
    }
    // Copied into a string because the callback runs long after this call and must not hold the
    // caller's pointer.
    std::string key = list_key ? list_key : "";
    submit(signed_url(endpoint, params), kApiMaxBytes, false,
           [on_ok = std::move(on_ok), fail = std::move(fail), key](Reply& r) {
               if (!r.reached) {
                   if (fail) fail(kGameJoltNoInternet);
                   return;
               }
               // Anything but OK is neither a success nor a message from the service.
               if (r.status != 200) return;
               // The last argument turns off exceptions; text that is not JSON comes back as a
               // discarded value, tested next.
               json j = json::parse(r.body, nullptr, false);
               if (j.is_discarded() || !j.is_object() || !j.contains("response") ||
                   !j["response"].is_object()) {
                   // Not the service talking (a captive portal, a proxy page).
                   if (fail) fail(kGameJoltNoInternet);
                   return;
               }
               const json& resp = j["response"];
               if (!resp.contains("success") || !truthy(resp["success"])) {
                   std::string msg = resp.contains("message") ? as_text(resp["message"]) : "";
                   if (fail) fail(msg.empty() ? "The request was refused." : msg);
                   return;
               }
               GjRecord rec;
               if (!key.empty()) {
                   // When a list was asked for, success with a missing or empty list still counts
                   // as a failure; otherwise its first entry becomes the record.
                   if (!resp.contains(key) || !resp[key].is_array() || resp[key].empty()) {
                       if (fail) fail("No such user could be found.");
                       return;
                   }
                   rec = to_record(resp[key][0]);
               } else {
                   rec = to_record(resp);
               }
               if (on_ok) on_ok(rec);
           });
}

// The name and token are stored in the success callback, so a refused login leaves an earlier one
// and its cache file untouched.
void GameJolt::log_in(const std::string& username, const std::string& token, GjSuccess ok,
                      GjFailure fail) {
    api("users/auth/", {{"username", username}, {"user_token", token}},
        [this, username, token, ok = std::move(ok)](const GjRecord&) {
            username_ = username;
            token_ = token;
            logged_in_ = true;
            // The result is ignored on purpose of the session: when the file cannot be written,
            // the login still holds until the game ends.
            write_cache();
            if (ok) ok({});
        },
        std::move(fail));
}

void GameJolt::log_out() {
    username_.clear();
    token_.clear();
    logged_in_ = false;
    std::string path = login_cache_path();
    if (!path.empty()) {
        // Without this the next restore_cached_login() would log the player in again.
        std::remove(path.c_str());
        platform::persist_saved_files();
    }
}

void GameJolt::fetch_own_user(GjSuccess ok, GjFailure fail) {
    // The service answers with a list under "users", so the key tells api() to pass on its first
    // entry.
    api("users/", {{"username", username_}}, std::move(ok), std::move(fail), "users");
}

// Without a configured game or a trophy id nothing is sent. The null failure callback means a
// refusal is passed over silently.
void GameJolt::award_trophy(const std::string& trophy_id, GjSuccess ok) {
    if (!enabled() || trophy_id.empty()) return;
    api("trophies/add-achieved/",
        {{"username", username_}, {"user_token", token_}, {"trophy_id", trophy_id}}, std::move(ok),
        nullptr);
}

void GameJolt::add_score(const std::string& table_id, const std::string& score, std::int64_t sort,
                         const std::string& extra_data, GjSuccess ok) {
    // An empty table id skips the request, so a table left out of the settings simply gets no
    // scores.
    if (!enabled() || table_id.empty()) return;
    api("scores/add/",
        {{"username", username_},
         {"user_token", token_},
         {"score", score},
         {"sort", std::to_string(sort)},
         {"extra_data", extra_data},
         {"table_id", table_id}},
        std::move(ok), nullptr);
}

// Sent unsigned, as the address is used just as given. When it is refused, fails to arrive or does
// not decode, ok is not called, so the caller has to manage without the picture.
void GameJolt::fetch_image(const std::string& url, std::function<void(platform::Image&&)> ok) {
    if (url.empty() || !gamejolt_url_allowed(url)) return;
    submit(url, kImageMaxBytes, true, [ok = std::move(ok)](Reply& r) {
        if (r.image_ok && ok) ok(std::move(r.image));
    });
}

// --------------------------------------------------------------- login cache

std::string GameJolt::login_cache_path() const {
    if (cfg_.data_dir.empty()) return "";
    return cfg_.data_dir + "/" + kGameJoltLoginCacheName;
}

constexpr std::size_t kMaxLoginCacheBytes = 64 * 1024;

// Takes the login from the cache file without asking the service, so a token that has since become
// invalid shows up in later requests, not here.
bool GameJolt::restore_cached_login() {
    if (!enabled()) return false;
    std::string path = login_cache_path(), text;
    // Two short names; anything bigger is no cache of ours and is not worth
    // holding up the game for.
    if (path.empty() || !platform::read_file(path, text, kMaxLoginCacheBytes)) return false;
    // The token is as good as a password: keep the file the user's alone even
    // when something loosened it.
    platform::keep_private(path);
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return false;
    std::string u = j.contains("username") ? as_text(j["username"]) : "";
    std::string t = j.contains("user_token") ? as_text(j["user_token"]) : "";
    // Both values are needed; a null in the file reads as empty and so counts as missing.
    if (u.empty() || t.empty()) return false;
    username_ = u;
    token_ = t;
    logged_in_ = true;
    return true;
}

// Returns false when there is no data folder or the file cannot be written.
bool GameJolt::write_cache() const {
    std::string path = login_cache_path();
    if (path.empty()) return false;
    platform::make_dirs(cfg_.data_dir);
    std::string data = json{{"username", username_}, {"user_token", token_}}.dump();
    return platform::write_private_file_atomic(path, data);
}

GameJolt& gamejolt() {
    // Built at the first call and destroyed at normal program exit, where the destructor's
    // shutdown() may take up to two seconds.
    static GameJolt client;
    return client;
}

}  // namespace vt
