// Game data that comes after the program has started, part by part: the
// browser page fetches it while the game runs (web/data.js) and writes each
// part's files into the file system as it lands. Everywhere else every file
// is there from the start and these are never asked.
#pragma once

#include <cstdint>

namespace vt::platform {

// Parts landed so far; the page fetches them one after another, in order.
int late_parts_arrived();
// Bytes of part `i` received so far.
double late_part_received(int i);
// The game shows a frame of waiting for data (the page counts them).
void late_data_waited();

}  // namespace vt::platform
