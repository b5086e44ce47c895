// Makes the replacement of one file fail for a while, the way a full disk or
// a locked file does, even for a user whom permissions do not stop.
#pragma once

#include <string>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "platform/paths.h"
#else
#include <sys/resource.h>

#include <csignal>
#endif

namespace vt::test {

class FailingWrites {
public:
#ifdef _WIN32
    // A file another program holds open without sharing it cannot be
    // replaced (a read-only one can, under some Windows file systems).
    explicit FailingWrites(const std::string& existing)
        : handle_(CreateFileW(vt::platform::utf8_path(existing).c_str(), GENERIC_READ, 0, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)) {}
    ~FailingWrites() {
        if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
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
    HANDLE handle_;
#else
    rlimit old_{};
    void (*old_signal_)(int) = nullptr;
#endif
};

}  // namespace vt::test
