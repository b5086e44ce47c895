// The speedrun splits panel: the last splits run with their difference to
// the personal best (green ahead, red behind, gold for a best segment), the
// split being run and the sum of the best segments. It stands above the
// clock in the lower right corner, on the overlay's 2-pixel grid.
#pragma once

#include <cstdint>
#include <string>

namespace vt {

class Speedrun;

// The overlay pass: nothing unless the speedrun timer shows.
void draw_splits(const Speedrun& s);

// A split's name as the game font can write it ("PP_3" -> "PP 3").
std::string split_label(const std::string& name);

// The colours of a difference.
inline constexpr int kSplitAhead = 0x40E040;   // green
inline constexpr int kSplitBehind = 0x4848FF;  // red
inline constexpr int kSplitGold = 0x28C8FF;    // gold
int delta_color(std::int64_t delta, bool gold);

}  // namespace vt
