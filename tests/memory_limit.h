// Runs a piece of a test in a child process under a fixed address-space
// limit, so that an allocation without bound fails that test (the child
// dies or throws) instead of taking the machine's memory.
#pragma once

#include <functional>
#include <string>

namespace vt::test {

// Sanitizer builds reserve terabytes of address space up front: a limit
// cannot be set under them, and the memory tests skip themselves there.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAddressLimitWorks = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kAddressLimitWorks = false;
#else
inline constexpr bool kAddressLimitWorks = true;
#endif
#else
inline constexpr bool kAddressLimitWorks = true;
#endif

// The child runs `body` with at most `megabytes` of address space; true
// when it returned true. `why` says how it ended otherwise.
bool within_memory(std::size_t megabytes, const std::function<bool()>& body, std::string& why);

}  // namespace vt::test

#define VT_SKIP_WITHOUT_ADDRESS_LIMIT()                                                      \
    do {                                                                                     \
        if (!::vt::test::kAddressLimitWorks) GTEST_SKIP() << "no address-space limit under ASan"; \
    } while (0)
