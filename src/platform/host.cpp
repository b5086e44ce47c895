/*
 * Answers where the program runs and drives its main loop, with one branch for the browser build
 * and one for the rest. run_passes either loops here or hands the pass to the browser. The
 * function given to publish_state is kept in g_state, which vt_state calls in the browser build.
 */
#include "platform/host.h"

#include <system_error>

#include "platform/paths.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif
#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#endif

namespace vt::platform {

// The Windows loader and Linux's proc file system know the program's file;
// argv[0] is only a guess.
std::filesystem::path own_executable(const char* argv0) {
    std::error_code ec;
#ifdef _WIN32
    std::wstring buf(32768, L'\0');
    const DWORD n = GetModuleFileNameW(nullptr, buf.data(), DWORD(buf.size()));
    // A path that does not fit is cut off and reported as the full buffer size, so n must be
    // smaller.
    if (n > 0 && n < buf.size()) {
        buf.resize(n);
        return std::filesystem::path(buf);
    }
#else
    std::filesystem::path exe = std::filesystem::canonical("/proc/self/exe", ec);
    if (!ec) return exe;
#endif
    return std::filesystem::absolute(utf8_path(argv0), ec);
}

std::string packed_game_data() {
#ifdef __EMSCRIPTEN__
    return "/data";
#else
    return "";
#endif
}

bool in_page() {
#ifdef __EMSCRIPTEN__
    return !EM_ASM_INT({ return typeof window === 'undefined'; });
#else
    return false;
#endif
}

namespace {
std::function<std::string()> g_state;
#ifdef __EMSCRIPTEN__
std::function<bool()> g_pass;
#endif
}  // namespace

void run_passes(std::function<bool()> pass, bool paced_by_page) {
#ifdef __EMSCRIPTEN__
    if (paced_by_page) {
        // The browser's callback is a plain function pointer and cannot capture, so the pass is
        // kept in a global.
        g_pass = std::move(pass);
        emscripten_set_main_loop(
            [] {
                if (!g_pass()) emscripten_cancel_main_loop();
            },
            0, 1);
        return;
    }
#else
    (void)paced_by_page;
#endif
    while (pass()) {
    }
}

void publish_state(std::function<std::string()> state) { g_state = std::move(state); }

}  // namespace vt::platform

#ifdef __EMSCRIPTEN__
// The current step's trace object, as JSON text (valid until the next call).
extern "C" EMSCRIPTEN_KEEPALIVE const char* vt_state() {
    static std::string text;
    text = vt::platform::g_state ? vt::platform::g_state() : "{}";
    return text.c_str();
}
#endif
