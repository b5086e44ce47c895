// What the Game Jolt client reads from disk and from the service's records
// without a request: "gamejolt.ini" (before the first NUL byte of an input),
// the login cache (after it) and the URLs the service hands out.
#include <cstdlib>
#include <filesystem>

#include "fuzz_common.h"
#include "online/gamejolt.h"

namespace fs = std::filesystem;

namespace {
std::string g_dir;
vt::GameJolt* g_client = nullptr;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    unsetenv("VANTORRA_GJ_GAME_ID");
    unsetenv("VANTORRA_GJ_PRIVATE_KEY");
    unsetenv("VANTORRA_GJ_BASE_URL");
    g_dir = (fs::path(vt::fuzz::scratch_dir()) / "gj").string();
    std::error_code ec;
    fs::create_directories(g_dir, ec);
    g_client = new vt::GameJolt;  // lives as long as the process
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = vt::fuzz::text_of(data, size);
    (void)vt::gamejolt_url_allowed(text);

    const size_t nul = text.find('\0');
    const std::string ini = text.substr(0, nul);
    const std::string cache = nul == std::string::npos ? "" : text.substr(nul + 1);
    vt::fuzz::put_file(g_dir + "/" + vt::kGameJoltIniName, reinterpret_cast<const uint8_t*>(ini.data()),
                       ini.size());
    const std::string cache_path = g_dir + "/" + vt::kGameJoltLoginCacheName;
    vt::fuzz::put_file(cache_path, reinterpret_cast<const uint8_t*>(cache.data()), cache.size());

    vt::GameJoltConfig cfg = vt::gamejolt_load_config(g_dir);
    (void)vt::gamejolt_url_allowed(cfg.base_url);
    if (cfg.game_id.empty()) cfg.game_id = "1";
    if (cfg.private_key.empty()) cfg.private_key = "k";
    g_client->configure(cfg);
    if (g_client->config().base_url.empty() || g_client->config().base_url.back() != '/')
        vt::fuzz::broken("base URL without its final slash");
    if (g_client->restore_cached_login()) {
        if (g_client->username().empty()) vt::fuzz::broken("logged in without a user name");
        const std::string url = g_client->signed_url("users/", {{"username", g_client->username()}});
        if (url.find("&signature=") == std::string::npos) vt::fuzz::broken("unsigned URL");
    }
    return 0;
}
