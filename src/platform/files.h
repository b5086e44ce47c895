// Small file helpers shared by the settings, the touch layout and the tools.
#pragma once

#include <string>

namespace vt::platform {

// The per-user folder the game writes its settings to (no trailing slash).
// Falls back to the current directory when the system offers none.
std::string default_data_dir();

bool read_file(const std::string& path, std::string& out);
// Replaces the file in one step: the data goes to a temporary beside the
// target, is flushed to disk, then renamed over it. On any failure the old
// file stays as it was and the temporary is removed.
bool write_file_atomic(const std::string& path, const std::string& data);
bool file_exists(const std::string& path);
// Where the file system is a copy in memory (the browser's), starts writing
// it back to lasting storage; elsewhere nothing. write_file_atomic calls it
// after every file it replaced.
void persist_saved_files();
// Creates the folder and any missing parents; true if it exists afterwards.
bool make_dirs(const std::string& path);

}  // namespace vt::platform
