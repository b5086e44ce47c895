// What the process costs the machine, and giving memory back to it.
#pragma once

#include <cstdint>

namespace vt::platform {

// Resident set size of this process in bytes; 0 where unknown.
std::int64_t resident_bytes();
// CPU time this process has used so far (user and system), in milliseconds.
double cpu_time_ms();
// Hands freed heap pages back to the system, so that pictures let go of
// shrink the resident size rather than only the heap's own count.
void trim_heap();
// Called once at start-up: large blocks (decoded pictures) are mapped on
// their own and unmapped when freed, instead of staying in the heap after
// the first one freed raises the threshold.
void keep_heap_small();

}  // namespace vt::platform
