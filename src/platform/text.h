// Small text helpers shared by the file readers.
#pragma once

#include <string>
#include <string_view>

namespace vt::platform {

// The characters std::isspace finds in the C locale.
inline constexpr std::string_view kSpaces = " \t\n\v\f\r";

// `s` without the leading and trailing characters of `chars`.
inline std::string trim(std::string_view s, std::string_view chars = kSpaces) {
    const std::size_t b = s.find_first_not_of(chars);
    if (b == std::string_view::npos) return {};
    const std::size_t e = s.find_last_not_of(chars);
    return std::string(s.substr(b, e - b + 1));
}

}  // namespace vt::platform
