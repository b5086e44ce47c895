// Locale-free conversions between doubles and text. std::from_chars and
// std::to_chars for floating point where the standard library has them;
// elsewhere (LLVM 14's libc++, which the browser build uses) the C library
// with the same results: the same accepted syntax, the same shortest
// round-trip text.
#pragma once

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace vt::platform {

// The C-library versions, compiled everywhere so that the desktop tests can
// hold them against the standard library's.
inline bool parse_double_libc(const char* b, const char* e, double& out);
inline std::string format_double_shortest_libc(double v);

// The whole of [b, e) as a decimal number ("1.5", "-2e3", "inf"), as
// std::from_chars in its general format reads it: no leading blanks or '+',
// no hexadecimal. False when anything is left over or it is out of range.
inline bool parse_double(const char* b, const char* e, double& out) {
#if defined(__cpp_lib_to_chars)
    double v = 0;
    auto r = std::from_chars(b, e, v, std::chars_format::general);
    if (r.ec != std::errc() || r.ptr != e) return false;
    out = v;
    return true;
#else
    return parse_double_libc(b, e, out);
#endif
}

inline bool parse_double_libc(const char* b, const char* e, double& out) {
    if (b == e || *b == '+' || *b == ' ' || (*b >= '\t' && *b <= '\r')) return false;
    std::string s(b, e);
    for (char c : s)
        if (c == 'x' || c == 'X' || c == '\0') return false;
    // strtod also takes "-+1"; from_chars takes one '-' and then a digit, a
    // point or the name of infinity or NaN.
    if (s[0] == '-' && s.size() > 1 && (s[1] == '+' || s[1] == '-' || s[1] == ' ')) return false;
    errno = 0;
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    if (end != s.c_str() + s.size()) return false;
    // Out of range is an overflow or an underflow to zero; a subnormal
    // result is kept, as from_chars keeps it.
    if (errno == ERANGE && (v == 0 || std::isinf(v))) return false;
    out = v;
    return true;
}

// The shortest text that reads back as exactly `v`, in fixed or exponent
// notation, whichever is shorter (fixed on a tie), as std::to_chars writes it.
inline std::string format_double_shortest(double v) {
#if defined(__cpp_lib_to_chars)
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
#else
    return format_double_shortest_libc(v);
#endif
}

inline std::string format_double_shortest_libc(double v) {
    if (std::isnan(v)) return std::signbit(v) ? "-nan" : "nan";
    if (std::isinf(v)) return v < 0 ? "-inf" : "inf";
    std::string sign = std::signbit(v) ? "-" : "";
    if (v == 0) return sign + "0";
    char buf[64];
    for (int p = 0; p < 17; ++p) {
        std::snprintf(buf, sizeof buf, "%.*e", p, std::fabs(v));
        if (std::strtod(buf, nullptr) == std::fabs(v)) break;
    }
    // buf: d[.ddd]e±XX
    std::string t = buf;
    const std::size_t epos = t.find('e');
    const int exp10 = std::atoi(t.c_str() + epos + 1);
    std::string digits;
    for (std::size_t i = 0; i < epos; ++i)
        if (t[i] != '.') digits += t[i];
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    const int n = static_cast<int>(digits.size());

    std::string sci = digits.substr(0, 1);
    if (n > 1) sci += "." + digits.substr(1);
    sci += exp10 < 0 ? "e-" : "e+";
    const std::string ed = std::to_string(exp10 < 0 ? -exp10 : exp10);
    sci += (ed.size() < 2 ? "0" : "") + ed;

    std::string fixed;
    if (exp10 >= 0) {
        if (n <= exp10 + 1) {
            // A whole number prints all its digits exactly, as "%.0f" does,
            // not the shortest digits padded with zeros.
            char whole[400];
            std::snprintf(whole, sizeof whole, "%.0f", std::fabs(v));
            fixed = whole;
        } else fixed = digits.substr(0, static_cast<std::size_t>(exp10 + 1)) + "." +
                     digits.substr(static_cast<std::size_t>(exp10 + 1));
    } else {
        fixed = "0." + std::string(static_cast<std::size_t>(-exp10 - 1), '0') + digits;
    }
    return sign + (fixed.size() <= sci.size() ? fixed : sci);
}

// `v` with exactly `decimals` digits after the point ("%.*f").
inline std::string format_double_fixed(double v, int decimals) {
#if defined(__cpp_lib_to_chars)
    char buf[400];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    if (r.ec == std::errc()) return std::string(buf, r.ptr);
#endif
    char b[400];
    std::snprintf(b, sizeof b, "%.*f", decimals, v);
    return b;
}

}  // namespace vt::platform
