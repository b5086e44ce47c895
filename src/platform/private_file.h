// Files for the user's eyes only, such as the service's login token.
#pragma once

#include <string>

namespace vt::platform {

// Replaces the file in one step, like write_file_atomic, with a file that
// only the user can read from its very first byte. On Windows the per-user
// application-data folder the game writes to is private already.
bool write_private_file_atomic(const std::string& path, const std::string& data);
// Takes away what others were allowed on an existing file; a symbolic link
// and the file it names are left as they are.
void keep_private(const std::string& path);

}  // namespace vt::platform
