// Seeded random numbers. Our own generator (not <random>'s distributions) so
// that a seed gives the same run on every standard library and platform.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace vt {

class Rng {
public:
    explicit Rng(uint64_t seed = 1) { reseed(seed); }
    void reseed(uint64_t seed);
    uint64_t seed() const { return seed_; }
    uint64_t next_u64();
    // Uniform whole number in [lo, hi] (bounds in either order).
    int irandom_range(int lo, int hi);
    // Uniform real in [lo, hi).
    double random_range(double lo, double hi);
    // Uniform real in [0, n).
    double random(double n) { return random_range(0.0, n); }
    template <typename T>
    const T& choose(std::initializer_list<T> items) {
        return items.begin()[irandom_range(0, static_cast<int>(items.size()) - 1)];
    }
    template <typename T>
    const T& choose(const std::vector<T>& items) {
        return items[static_cast<size_t>(irandom_range(0, static_cast<int>(items.size()) - 1))];
    }

private:
    uint64_t seed_ = 1;
    uint64_t s_[4] = {};
};

}  // namespace vt
