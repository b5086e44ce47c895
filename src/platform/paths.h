// The game keeps every path as a UTF-8 std::string. std::filesystem reads a
// plain char string in the system's narrow code page on Windows, so strings
// go in and out of paths through these.
#pragma once

#include <filesystem>
#include <string>

namespace vt::platform {

inline std::filesystem::path utf8_path(const std::string& s) {
    return std::filesystem::path(std::u8string(s.begin(), s.end()));
}

inline std::string path_utf8(const std::filesystem::path& p) {
    const std::u8string s = p.u8string();
    return std::string(s.begin(), s.end());
}

}  // namespace vt::platform
