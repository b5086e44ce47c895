#include "platform/private_file.h"

#include "platform/files.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace vt::platform {

bool write_private_file_atomic(const std::string& path, const std::string& data) {
    return write_file_atomic(path, data, FileAccess::private_);
}

void keep_private(const std::string& path) {
#ifndef _WIN32
    // A link is left alone: the file it names is not the game's to change.
    struct stat st{};
    if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 077) != 0)
        ::chmod(path.c_str(), 0600);
#else
    (void)path;
#endif
}

}  // namespace vt::platform
