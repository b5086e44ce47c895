/*
 * Wraps the process services that differ between Windows and POSIX: the shell, environment
 * variables, temporary folders and memory use. One branch of the #ifdef is built, and both define
 * the same functions, so a change in behaviour has to be made in each.
 */
#include "platform/system.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <vector>

#include "platform/paths.h"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <psapi.h>
#else
#include <unistd.h>
#endif

namespace vt::platform {

int run_command(const std::string& line) {
#ifdef _WIN32
    // The line "a b" "c" is passed on as ""a b" "c"", and losing the outer pair restores it.
    return std::system(("\"" + line + "\"").c_str());
#else
    return std::system(line.c_str());
#endif
}


#ifdef _WIN32

void set_env(const std::string& name, const std::string& value) {
    _putenv_s(name.c_str(), value.c_str());
}

void unset_env(const std::string& name) { _putenv_s(name.c_str(), ""); }

std::string make_temp_dir(const std::string& prefix) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path base = fs::temp_directory_path(ec);
    if (ec) return "";
    std::random_device rd;
    static const char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    // Creating the folder is itself the test for a free name, so no other process can take it
    // between a check and the creation. Errors also lead to another try, up to 100.
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = prefix;
        for (int i = 0; i < 8; ++i) name += kDigits[rd() % 36];
        const fs::path p = base / utf8_path(name);
        // create_directory is false when the folder was there already.
        if (fs::create_directory(p, ec)) return path_utf8(p);
    }
    return "";
}

std::int64_t resident_kb() {
    PROCESS_MEMORY_COUNTERS pmc{};
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &pmc, sizeof pmc)) return 0;
    return std::int64_t(pmc.WorkingSetSize / 1024);
}

#else

void set_env(const std::string& name, const std::string& value) {
    ::setenv(name.c_str(), value.c_str(), 1);
}

void unset_env(const std::string& name) { ::unsetenv(name.c_str()); }

std::string make_temp_dir(const std::string& prefix) {
    std::error_code ec;
    const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) return "";
    std::string tmpl = (base / (prefix + "XXXXXX")).string();
    // mkdtemp replaces the six X characters in place, so it needs a writable, null-terminated
    // copy.
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    if (!::mkdtemp(buf.data())) return "";
    return buf.data();
}

std::int64_t resident_kb() {
    std::ifstream f("/proc/self/statm");
    std::int64_t pages = 0, resident = 0;
    f >> pages >> resident;
    // The second field of statm counts resident pages: 500 pages of 4096 bytes give 2000 KiB. If
    // the file cannot be read, the result stays 0.
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

#endif

}  // namespace vt::platform
