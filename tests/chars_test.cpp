// The C-library number conversions (used where the standard library has no
// floating-point to_chars/from_chars) must agree with the standard ones:
// settings and room properties read and print the same on every build.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>

#include "platform/chars.h"

using namespace vt::platform;

// Runs each C-library conversion beside its standard counterpart and requires the same outcome.
// The parsing test feeds both parsers a fixed list of texts, compares whether they accept each
// one, then compares the values. The printing test collects chosen and random doubles and compares
// the printed text character by character.
TEST(Chars, LibcParserAcceptsAndRefusesWhatFromCharsDoes) {
    const char* cases[] = {"0", "1.5", "-2e3", ".5", "5.", "1e-310", "1e400", "-1e400", "inf",
                           "-infinity", "nan", "1e", "+1", " 1", "1 ", "-+1", "--1", "- 1",
                           "0x10", "1.5x", "", "-", ".", "e5", "1e+5", "12abc", "1,5",
                           "4.9406564584124654e-324", "1.7976931348623157e308"};
    for (const char* c : cases) {
        SCOPED_TRACE(c);
        double a = -7, b = -7;
        const bool ok_std = [&] {
            auto r = std::from_chars(c, c + std::strlen(c), a, std::chars_format::general);
            // from_chars succeeds on a leading number alone: "1.5x" gives 1.5 and stops at the x.
            // Requiring the pointer at the end turns that into a refusal.
            return r.ec == std::errc() && r.ptr == c + std::strlen(c);
        }();
        const bool ok_libc = parse_double_libc(c, c + std::strlen(c), b);
        EXPECT_EQ(ok_std, ok_libc);
        // NaN differs from itself, so for "nan" only acceptance is compared.
        if (ok_std && ok_libc && a == a) {
            EXPECT_EQ(a, b);
        }
    }
}

TEST(Chars, LibcShortestTextMatchesToChars) {
    std::vector<double> values = {0.1, 0.5, 1.0 / 3, 2.5, 123.456, 1e15, 1.5e15, 1e16, 1e21,
                                  1e22, 1e-5, 1e-4, 0.001, 1.25e-7, 5e-324, 1.7976931348623157e308,
                                  100, 1234567, 0.3, -0.0, 0.0, -42.75, 9.999999999999999e22};
    std::mt19937_64 rng(7);
    for (int i = 0; i < 20000; ++i) {
        std::uint64_t bits = rng();
        double d;
        std::memcpy(&d, &bits, sizeof d);
        if (std::isfinite(d)) values.push_back(d);
        // Adds exact multiples of 1/64, from -15625 to 15624.984375, since random bit patterns
        // seldom give such everyday sizes.
        values.push_back(double(std::int64_t(rng() % 2000000) - 1000000) / 64.0);
    }
    for (double v : values) {
        char buf[64];
        auto r = std::to_chars(buf, buf + sizeof buf, v);
        ASSERT_EQ(std::string(buf, r.ptr), format_double_shortest_libc(v)) << v;
    }
}
