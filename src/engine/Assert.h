// Programmer errors: preconditions of the engine that no data, save or input
// can break, only code. Checked (and fatal, naming the place) in builds with
// tests and debug builds (BRELLOW_ASSERTS), compiled out of the players'.
// Content faults are never asserted: they are reported and the game goes on.
#pragma once

namespace engine::detail {
[[noreturn]] void AssertFailed(const char* condition, const char* message, const char* file, int line);
}  // namespace engine::detail

#if BRELLOW_ASSERTS
#define BRELLOW_ASSERT(condition, message)                                                       \
    do {                                                                                         \
        if (!(condition)) ::engine::detail::AssertFailed(#condition, message, __FILE__, __LINE__); \
    } while (false)
#else
#define BRELLOW_ASSERT(condition, message) \
    do {                                   \
    } while (false)
#endif
