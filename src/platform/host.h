// The program's place on its machine: its own file, and who runs its loop
// (the program itself, or a browser page at each display refresh).
#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace vt::platform {

// The running program's own file; `argv0` only when the system cannot say.
std::filesystem::path own_executable(const char* argv0);

// The game's data packed beside the program (the browser build's "/data"),
// or "" where the data is a folder on disk to look for.
std::string packed_game_data();

// Whether the game's files can change on disk while it runs, for a modder
// to see them reloaded (not in the browser build's packed file system).
#ifdef __EMSCRIPTEN__
inline constexpr bool kLiveFiles = false;
#else
inline constexpr bool kLiveFiles = true;
#endif

// Whether the program runs in a page (not the browser build under node).
bool in_page();

// Calls `pass` until it returns false. In a page the browser calls it once
// per display refresh and this never returns: what `pass` refers to must
// outlive the caller's frame, which it does, as the caller never leaves it.
void run_passes(std::function<bool()> pass, bool paced_by_page);

// What the page and its tests may ask about the running game (`vt_state`).
void publish_state(std::function<std::string()> state);

}  // namespace vt::platform
