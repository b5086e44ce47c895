// Game numbers: doubles whose comparisons absorb rounding error.
//
// Speeds grow by 0.1, 0.4 or 0.6 per step and are then compared with whole
// targets (the sprint's top speed, volume bounds, counters). Plain doubles would
// make 0.1 * 10 "less than" 1 and break those rules, so every game field that
// takes part in such comparisons is a Real, and the tolerance cannot be
// forgotten at a call site. There is deliberately no implicit conversion to
// double: use .v (or val()) when a raw double is really wanted.
#pragma once

#include <cmath>
#include <compare>

namespace vt {

// Large enough for dozens of additions of 0.1/0.4/0.6, far below 0.00005,
// the smallest step the game ever adds.
inline constexpr double kEpsilon = 1e-8;

struct Real {
    double v = 0.0;

    constexpr Real() = default;
    constexpr Real(double d) : v(d) {}  // NOLINT: implicit on purpose
    constexpr Real(int i) : v(i) {}     // NOLINT
    constexpr Real(long i) : v(static_cast<double>(i)) {}           // NOLINT
    constexpr Real(long long i) : v(static_cast<double>(i)) {}      // NOLINT
    constexpr Real(unsigned i) : v(i) {}                            // NOLINT
    constexpr Real(unsigned long i) : v(static_cast<double>(i)) {}  // NOLINT
    constexpr Real(bool b) : v(b ? 1.0 : 0.0) {}                    // NOLINT

    constexpr double val() const { return v; }
    // A number used as a condition is true only above 0.5 (so -1 is false).
    constexpr explicit operator bool() const { return v > 0.5 + kEpsilon; }
    // Whole part as the game uses it: the floor.
    int floor_int() const { return static_cast<int>(std::floor(v + kEpsilon)); }

    constexpr Real operator-() const { return Real(-v); }
    constexpr Real operator+() const { return *this; }
    constexpr Real& operator+=(Real o) { v += o.v; return *this; }
    constexpr Real& operator-=(Real o) { v -= o.v; return *this; }
    constexpr Real& operator*=(Real o) { v *= o.v; return *this; }
    constexpr Real& operator/=(Real o) { v /= o.v; return *this; }
    constexpr Real& operator++() { v += 1; return *this; }
    constexpr Real& operator--() { v -= 1; return *this; }
    constexpr Real operator++(int) { Real r = *this; v += 1; return r; }
    constexpr Real operator--(int) { Real r = *this; v -= 1; return r; }
};

constexpr Real operator+(Real a, Real b) { return Real(a.v + b.v); }
constexpr Real operator-(Real a, Real b) { return Real(a.v - b.v); }
constexpr Real operator*(Real a, Real b) { return Real(a.v * b.v); }
constexpr Real operator/(Real a, Real b) { return Real(a.v / b.v); }

constexpr int tcompare(double a, double b) {
    double d = a - b;
    if (d < kEpsilon && d > -kEpsilon) return 0;
    return d < 0 ? -1 : 1;
}

constexpr bool operator==(Real a, Real b) { return tcompare(a.v, b.v) == 0; }
constexpr bool operator!=(Real a, Real b) { return tcompare(a.v, b.v) != 0; }
constexpr bool operator<(Real a, Real b) { return tcompare(a.v, b.v) < 0; }
constexpr bool operator<=(Real a, Real b) { return tcompare(a.v, b.v) <= 0; }
constexpr bool operator>(Real a, Real b) { return tcompare(a.v, b.v) > 0; }
constexpr bool operator>=(Real a, Real b) { return tcompare(a.v, b.v) >= 0; }

// Condition test for plain doubles that come from outside the Real world.
constexpr bool truthy(double d) { return d > 0.5 + kEpsilon; }
inline bool truthy(Real r) { return static_cast<bool>(r); }

inline Real floor(Real a) { return Real(std::floor(a.v + kEpsilon)); }
inline Real ceil(Real a) { return Real(std::ceil(a.v - kEpsilon)); }
// Nearest whole number; exact halves go up (either rule keeps bodies at rest).
inline Real round(Real a) { return Real(std::floor(a.v + 0.5)); }
inline Real abs(Real a) { return Real(std::fabs(a.v)); }
inline Real sign(Real a) { return a > 0 ? Real(1) : (a < 0 ? Real(-1) : Real(0)); }
inline Real sqrt(Real a) { return Real(std::sqrt(a.v)); }
inline Real sin(Real a) { return Real(std::sin(a.v)); }
inline Real cos(Real a) { return Real(std::cos(a.v)); }
inline Real min(Real a, Real b) { return a.v < b.v ? a : b; }
inline Real max(Real a, Real b) { return a.v > b.v ? a : b; }
inline Real clamp(Real x, Real lo, Real hi) { return x.v < lo.v ? lo : (x.v > hi.v ? hi : x); }
inline Real lerp(Real a, Real b, Real t) { return a + (b - a) * t; }
// Approach a target by a fixed amount without overshooting it.
inline Real approach(Real a, Real b, Real amount) {
    if (a < b) return min(a + amount, b);
    return max(a - amount, b);
}
// A whole number to int, saturating at the ends of its range (NaN gives 0):
// positions and sizes from a map or a runaway speed may lie beyond it, and
// casting those is undefined.
inline int saturate_int(double whole) {
    if (!(whole == whole)) return 0;
    if (whole <= -2147483648.0) return -2147483647 - 1;
    if (whole >= 2147483647.0) return 2147483647;
    return static_cast<int>(whole);
}
inline int to_int(Real a) { return saturate_int(std::floor(a.v + kEpsilon)); }
inline int round_int(Real a) { return saturate_int(std::floor(a.v + 0.5)); }

}  // namespace vt
