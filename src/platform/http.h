// HTTP requests made by the browser (its fetch), for a build without
// threads. Where threads exist the online client sends its requests itself,
// from its worker thread, and never calls these.
#pragma once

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

// GET `url`; `done` runs later on the game thread, between steps, once the
// answer is in or the request failed (unreachable, refused by the browser,
// more than `max_bytes`, or 20 s without an answer). The browser follows
// redirects by itself, where the desktop client refuses them.
void http_get_async(const std::string& url, std::size_t max_bytes,
                    std::function<void(HttpAnswer&&)> done);

}  // namespace vt::platform
