/*
 * Forks a child that caps its own address space, runs the body and answers only through its exit
 * code: 0 for true, 1 for false, 2 for an exception. The parent waits for it and turns that status
 * into the result and `why`; on Windows the body runs in this process with no limit.
 */
#include "memory_limit.h"

#include <cstdio>
#include <cstdlib>
#include <exception>

#ifndef _WIN32
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace vt::test {

bool within_memory(std::size_t megabytes, const std::function<bool()>& body, std::string& why) {
#ifdef _WIN32
    (void)megabytes;
    why.clear();
    return body();
#else
    // Emptied before the fork, or the child would inherit buffered text and print it a second
    // time.
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0) {
        why = "fork failed";
        return false;
    }
    if (pid == 0) {
        rlimit lim{};
        // Megabytes to bytes: 64 << 20 is 67108864.
        lim.rlim_cur = lim.rlim_max = static_cast<rlim_t>(megabytes) << 20;
        setrlimit(RLIMIT_AS, &lim);
        int rc = 1;
        try {
            rc = body() ? 0 : 1;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "child threw: %s\n", e.what());
            rc = 2;
        } catch (...) {
            rc = 2;
        }
        std::fflush(nullptr);
        // _exit skips the exit handlers and static destructors copied from the parent; it does not
        // flush stdio either, hence the flush above.
        _exit(rc);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
    why = WIFSIGNALED(status) ? "killed by signal " + std::to_string(WTERMSIG(status))
          : WEXITSTATUS(status) == 2 ? std::string("threw (out of memory?)")
                                     : std::string("the check failed");
    return false;
#endif
}

}  // namespace vt::test
