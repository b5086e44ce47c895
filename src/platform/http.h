// HTTP GET for the online client. Where threads exist the client waits for
// its answers on a worker thread of its own (http_get); in the browser build,
// which has none, the browser's fetch answers later (http_get_async).
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace vt::platform {

struct HttpAnswer {
    bool reached = false;  // an HTTP answer came back, within the size limit
    std::int32_t status = 0;
    std::string body;
};

// True where requests must go through http_get_async.
bool http_in_browser();

// GET `url` and wait for the answer. Only http and https are spoken,
// redirects are not followed, the server's certificate and name are
// checked, and a request gives up after 10 s without a connection or 20 s
// in all. An answer longer than `max_bytes` counts as not reached. Setting
// `abort` drops the transfer within a few tens of milliseconds. The URL may
// carry secrets: nothing here ever logs it.
HttpAnswer http_get(const std::string& url, std::size_t max_bytes, const std::atomic<bool>& abort);

// GET `url`; `done` runs later on the game thread, between steps, once the
// answer is in or the request failed (unreachable, refused by the browser,
// more than `max_bytes`, or 20 s without an answer). The browser follows
// redirects by itself, where http_get refuses them.
void http_get_async(const std::string& url, std::size_t max_bytes,
                    std::function<void(HttpAnswer&&)> done);

}  // namespace vt::platform
