#include "platform/private_file.h"

#include <cstdio>
#include <vector>

#ifdef _WIN32
#include "platform/files.h"
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace vt::platform {

#ifdef _WIN32

bool write_private_file_atomic(const std::string& path, const std::string& data) {
    return write_file_atomic(path, data);
}

void keep_private(const std::string&) {}

#else

bool write_private_file_atomic(const std::string& path, const std::string& data) {
    if (path.empty()) return false;
    // mkstemp creates the file for the user alone, so the data is never
    // readable by others, not even for a moment; the rename makes it whole.
    std::string tmpl = path + ".XXXXXX";
    std::vector<char> name(tmpl.begin(), tmpl.end());
    name.push_back('\0');
    int fd = ::mkstemp(name.data());
    if (fd < 0) return false;
    ::fchmod(fd, 0600);
    bool ok = true;
    std::size_t off = 0;
    while (ok && off < data.size()) {
        ssize_t n = ::write(fd, data.data() + off, data.size() - off);
        if (n <= 0) ok = false;
        else off += std::size_t(n);
    }
    if (ok && ::fsync(fd) != 0) ok = false;
    if (::close(fd) != 0) ok = false;
    if (ok && std::rename(name.data(), path.c_str()) != 0) ok = false;
    if (!ok) std::remove(name.data());
    return ok;
}

void keep_private(const std::string& path) {
    struct stat st{};
    if (::stat(path.c_str(), &st) == 0 && (st.st_mode & 077) != 0) ::chmod(path.c_str(), 0600);
}

#endif

}  // namespace vt::platform
