// Shared by the fuzz targets: a scratch folder that lives as long as the
// process, and writing one input into it.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace vt::fuzz {

// Memory-backed when the system has it: targets write a file per input.
inline const std::string& scratch_dir() {
    static const std::string dir = [] {
        std::error_code ec;
        std::filesystem::path base = "/dev/shm";
        if (!std::filesystem::is_directory(base, ec)) base = std::filesystem::temp_directory_path();
        std::string tmpl = (base / "vantorra-fuzz-XXXXXX").string();
        std::vector<char> buf(tmpl.begin(), tmpl.end());
        buf.push_back('\0');
        if (!mkdtemp(buf.data())) {
            std::perror("mkdtemp");
            std::abort();
        }
        std::string made = buf.data();
        static std::string to_remove = made;
        std::atexit([] {
            std::error_code e;
            std::filesystem::remove_all(to_remove, e);
        });
        return made;
    }();
    return dir;
}

inline void put_file(const std::string& path, const uint8_t* data, size_t size) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        std::perror(path.c_str());
        std::abort();
    }
    if (size && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);
}

inline std::string text_of(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// The repository's data folder, known at build time.
inline std::filesystem::path source_root() {
    return std::filesystem::path(VT_SOURCE_DATA_DIR).parent_path();
}

// Stops with a message the fuzzer reports as a crash.
[[noreturn]] inline void broken(const char* what) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

}  // namespace vt::fuzz
