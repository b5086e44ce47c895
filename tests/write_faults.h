// Makes the replacement of one file fail for a while, the way a full disk or
// a locked file does, even for a user whom permissions do not stop.
#pragma once

#include <string>

#ifdef _WIN32
#include <filesystem>

#include "platform/paths.h"
#else
#include <sys/resource.h>

#include <csignal>
#endif

namespace vt::test {

class FailingWrites {
public:
#ifdef _WIN32
    // A read-only file cannot be replaced.
    explicit FailingWrites(const std::string& existing) : path_(vt::platform::utf8_path(existing)) {
        namespace fs = std::filesystem;
        fs::permissions(path_, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
    }
    ~FailingWrites() {
        std::filesystem::permissions(path_, std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::add);
    }
#else
    // No regular file can grow past a few bytes: a longer write fails
    // (EFBIG) instead of raising the signal that would end the process.
    explicit FailingWrites(const std::string&) {
        old_signal_ = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &old_);
        rlimit lim = old_;
        lim.rlim_cur = 2;
        setrlimit(RLIMIT_FSIZE, &lim);
    }
    ~FailingWrites() {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, old_signal_);
    }
#endif
    FailingWrites(const FailingWrites&) = delete;
    FailingWrites& operator=(const FailingWrites&) = delete;

private:
#ifdef _WIN32
    std::filesystem::path path_;
#else
    rlimit old_{};
    void (*old_signal_)(int) = nullptr;
#endif
};

}  // namespace vt::test
