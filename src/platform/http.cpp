#include "platform/http.h"

#include <memory>

#ifdef __EMSCRIPTEN__
#include <emscripten/fetch.h>

#include <cstring>
#elif defined(VT_HAVE_CURL)
#include <curl/curl.h>

#include <cstdio>
#include <mutex>
#ifndef _WIN32
#include <dlfcn.h>
#endif
#endif

namespace vt::platform {

#ifdef __EMSCRIPTEN__

namespace {

struct Request {
    std::function<void(HttpAnswer&&)> done;
    std::size_t max_bytes = 0;
};

void finish(emscripten_fetch_t* f, bool answered) {
    std::unique_ptr<Request> r(static_cast<Request*>(f->userData));
    HttpAnswer a;
    // Status 0 is no answer at all: the network, or the browser refusing a
    // reply that lacks the cross-origin headers.
    a.reached = answered && f->status != 0 && std::size_t(f->numBytes) <= r->max_bytes;
    if (a.reached) {
        a.status = std::int32_t(f->status);
        a.body.assign(f->data, std::size_t(f->numBytes));
    }
    emscripten_fetch_close(f);
    if (r->done) r->done(std::move(a));
}

}  // namespace

bool http_in_browser() { return true; }

void http_get_async(const std::string& url, std::size_t max_bytes,
                    std::function<void(HttpAnswer&&)> done) {
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = 20000;
    attr.userData = new Request{std::move(done), max_bytes};
    attr.onsuccess = [](emscripten_fetch_t* f) { finish(f, true); };
    // HTTP error statuses arrive here too, with their status set.
    attr.onerror = [](emscripten_fetch_t* f) { finish(f, true); };
    emscripten_fetch(&attr, url.c_str());
}

// No threads to wait on: the client never asks.
HttpAnswer http_get(const std::string&, std::size_t, const std::atomic<bool>&) { return {}; }

#else

bool http_in_browser() { return false; }

void http_get_async(const std::string&, std::size_t, std::function<void(HttpAnswer&&)> done) {
    if (done) done(HttpAnswer{});
}

#ifdef VT_HAVE_CURL

namespace {

constexpr long kConnectTimeoutS = 10;
constexpr long kTotalTimeoutS = 20;
constexpr int kSliceMs = 25;

// Every libcurl function the requests call, named without their prefix.
#define VT_CURL_FUNCTIONS(X)                                                                   \
    X(global_init) X(easy_init) X(easy_setopt) X(easy_getinfo) X(easy_cleanup) X(multi_init) \
    X(multi_add_handle) X(multi_perform) X(multi_poll) X(multi_info_read)                    \
    X(multi_remove_handle) X(multi_cleanup)

struct Curl {
#define VT_CURL_POINTER(name) decltype(&::curl_##name) name = nullptr;
    VT_CURL_FUNCTIONS(VT_CURL_POINTER)
#undef VT_CURL_POINTER
};

#ifdef _WIN32

// Linked in, statically.
bool bind(Curl& f) {
#define VT_CURL_BIND(name) f.name = &::curl_##name;
    VT_CURL_FUNCTIONS(VT_CURL_BIND)
#undef VT_CURL_BIND
    return true;
}

#else

constexpr const char* kCurlLibrary = "libcurl.so.4";

// Most players never log in, and libcurl with the TLS libraries it pulls in
// costs every one of them several MB of resident memory: it is opened at the
// first request instead of with the game.
bool bind(Curl& f) {
    void* lib = ::dlopen(kCurlLibrary, RTLD_NOW | RTLD_LOCAL);
    bool found = lib != nullptr;
#define VT_CURL_BIND(name)                                                        \
    if (found) {                                                                  \
        f.name = reinterpret_cast<decltype(f.name)>(::dlsym(lib, "curl_" #name)); \
        found = f.name != nullptr;                                                \
    }
    VT_CURL_FUNCTIONS(VT_CURL_BIND)
#undef VT_CURL_BIND
    if (!found) {
        const char* why = ::dlerror();
        std::fprintf(stderr, "vantorra: cannot load %s (%s); no online requests can be made\n",
                     kCurlLibrary, why ? why : "unknown reason");
        if (lib) ::dlclose(lib);
    }
    return found;
}

#endif

// The library, ready for requests; null when it could not be loaded.
const Curl* curl() {
    static Curl f;
    static bool ready = false;
    static std::once_flag once;
    std::call_once(once, [] {
        ready = bind(f);
        if (ready) f.global_init(CURL_GLOBAL_DEFAULT);
    });
    return ready ? &f : nullptr;
}

struct Transfer {
    HttpAnswer answer;
    std::size_t max_bytes = 0;
};

size_t on_data(char* p, size_t size, size_t n, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const std::size_t len = size * n;
    if (t->answer.body.size() + len > t->max_bytes) return 0;  // ends the transfer
    t->answer.body.append(p, len);
    return len;
}

}  // namespace

HttpAnswer http_get(const std::string& url, std::size_t max_bytes, const std::atomic<bool>& abort) {
    Transfer t;
    t.max_bytes = max_bytes;
    const Curl* f = curl();
    if (!f) return t.answer;
    CURL* c = f->easy_init();
    if (!c) return t.answer;
    // Nothing here turns on curl's own tracing, which would log the URL.
    f->easy_setopt(c, CURLOPT_URL, url.c_str());
#if LIBCURL_VERSION_NUM >= 0x075500
    f->easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
#else
    f->easy_setopt(c, CURLOPT_PROTOCOLS, long(CURLPROTO_HTTP | CURLPROTO_HTTPS));
#endif
    f->easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    f->easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    f->easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    f->easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    f->easy_setopt(c, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutS);
    f->easy_setopt(c, CURLOPT_TIMEOUT, kTotalTimeoutS);
    f->easy_setopt(c, CURLOPT_USERAGENT, "Vantorra");
    f->easy_setopt(c, CURLOPT_WRITEFUNCTION, &on_data);
    f->easy_setopt(c, CURLOPT_WRITEDATA, &t);
    // Driven in short slices so that quitting can drop a transfer at once.
    CURLcode result = CURLE_FAILED_INIT;
    if (CURLM* multi = f->multi_init()) {
        f->multi_add_handle(multi, c);
        int running = 1;
        bool gave_up = false;
        while (running) {
            if (abort || f->multi_perform(multi, &running) != CURLM_OK) {
                gave_up = true;
                break;
            }
            if (running) f->multi_poll(multi, nullptr, 0, kSliceMs, nullptr);
        }
        int left = 0;
        while (CURLMsg* msg = f->multi_info_read(multi, &left))
            if (!gave_up && msg->msg == CURLMSG_DONE) result = msg->data.result;
        f->multi_remove_handle(multi, c);
        f->multi_cleanup(multi);
    }
    if (result == CURLE_OK) {
        long status = 0;
        f->easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
        t.answer.reached = true;
        t.answer.status = std::int32_t(status);
    } else {
        t.answer.body.clear();
    }
    f->easy_cleanup(c);
    return std::move(t.answer);
}

#else

HttpAnswer http_get(const std::string&, std::size_t, const std::atomic<bool>&) { return {}; }

#endif

#endif

}  // namespace vt::platform
