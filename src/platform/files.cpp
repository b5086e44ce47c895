#include "platform/files.h"
#include "platform/paths.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#ifdef _WIN32
#include <io.h>
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <unistd.h>
#endif

#include <cstdio>
#include <filesystem>

namespace vt::platform {

#ifdef _WIN32
namespace {
std::wstring wide(const std::string& utf8) {
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
    std::wstring w(std::size_t(n > 0 ? n : 0), L'\0');
    if (n > 0) MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), w.data(), n);
    return w;
}
}  // namespace
#endif

std::string default_data_dir() {
    char* p = SDL_GetPrefPath("Vantorra", "Vantorra");
    if (!p) return ".";
    std::string dir = p;
    SDL_free(p);
    while (dir.size() > 1 && (dir.back() == '/' || dir.back() == '\\')) dir.pop_back();
    return dir;
}

bool read_file(const std::string& path, std::string& out) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    std::string data;
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) data.append(buf, n);
    bool ok = !std::ferror(f);
    std::fclose(f);
    if (ok) out.swap(data);
    return ok;
}

bool write_file_atomic(const std::string& path, const std::string& data) {
    if (path.empty()) return false;
    const std::string tmp = path + ".tmp";
    // A directory (or anything but a regular file) in the target's place
    // would make the rename fail half-way or replace it; refuse up front.
    struct stat st;
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return false;

    std::FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
    ok = (std::fflush(f) == 0) && ok;
#ifdef _WIN32
    ok = ok && ::_commit(::_fileno(f)) == 0;
    ok = (std::fclose(f) == 0) && ok;
    // rename() does not replace an existing file here.
    ok = ok && MoveFileExW(wide(tmp).c_str(), wide(path).c_str(),
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
#else
    ok = ok && ::fsync(::fileno(f)) == 0;
    ok = (std::fclose(f) == 0) && ok;
    ok = ok && std::rename(tmp.c_str(), path.c_str()) == 0;
#endif
    if (!ok) {
        std::remove(tmp.c_str());
        return false;
    }
#ifndef _WIN32
    // Make the rename itself survive a power cut; the data already would.
    const std::string folder = std::filesystem::path(path).parent_path().string();
    const int dfd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
#endif
    persist_saved_files();
    return true;
}

bool file_exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(utf8_path(path), ec);
}

bool make_dirs(const std::string& path) {
    if (path.empty()) return false;
    std::error_code ec;
    std::filesystem::create_directories(utf8_path(path), ec);
    return std::filesystem::is_directory(utf8_path(path), ec);
}

}  // namespace vt::platform
