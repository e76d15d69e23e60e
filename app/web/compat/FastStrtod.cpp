// strtod for the web build: the link wraps the C library's one
// (-Wl,--wrap=strtod), so JSON numbers and from_chars take the fast path
// where it is exact and the full, slow reading otherwise.
#include "FastStrtod.h"

extern "C" double __real_strtod(const char* text, char** end);

extern "C" double __wrap_strtod(const char* text, char** end) {
    return brellow_compat::FastStrtod(text, end, __real_strtod);
}
