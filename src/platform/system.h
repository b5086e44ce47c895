// Process-level helpers the tools and tests share: environment variables,
// fresh temporary folders and the memory in use, the same on every system.
#pragma once

#include <cstdint>
#include <string>

namespace vt::platform {

// Whether files carry POSIX permission bits (on Windows the per-user
// folders are private by their access lists instead).
#ifdef _WIN32
inline constexpr bool kPosixFileModes = false;
#else
inline constexpr bool kPosixFileModes = true;
#endif

// Sets or removes an environment variable of this process. On Windows an
// empty value removes the variable.
void set_env(const std::string& name, const std::string& value);
void unset_env(const std::string& name);

// Creates a new, empty folder in the system's temporary folder whose name
// starts with `prefix`; returns its path, or "" when none could be made.
std::string make_temp_dir(const std::string& prefix);

// Runs a command line through the system's shell and returns its exit
// status. Arguments are quoted with double quotes on every system; on Windows
// the whole line is wrapped once more, because cmd.exe strips the outer pair
// of a line that starts with a quote.
int run_command(const std::string& line);

// Memory the process holds in RAM now, in KiB (0 if unknown).
std::int64_t resident_kb();

}  // namespace vt::platform
