#include "platform/http.h"

#include <memory>

#ifdef __EMSCRIPTEN__
#include <emscripten/fetch.h>

#include <cstring>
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

#else

bool http_in_browser() { return false; }

void http_get_async(const std::string&, std::size_t, std::function<void(HttpAnswer&&)> done) {
    if (done) done(HttpAnswer{});
}

#endif

}  // namespace vt::platform
