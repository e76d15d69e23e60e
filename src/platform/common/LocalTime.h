// Local-time conversion under the process's TZ through the C library
// (g++ 12 has no std::chrono time-zone database). Shared by the real and the
// simulated wall clock.
#pragma once

#include "engine/WallClock.h"

#include <cstdint>

namespace platform {

/// Local calendar time of `utcMicros` (microseconds since 1970 UTC) under TZ.
[[nodiscard]] engine::LocalDateTime UtcMicrosToLocal(std::int64_t utcMicros);

/// UTC microseconds of a local calendar time under TZ. Out-of-range fields
/// carry over (second 60 is the next minute); a time skipped or repeated by
/// a clock change resolves as mktime does.
[[nodiscard]] std::int64_t LocalToUtcMicros(const engine::LocalDateTime& local);

}  // namespace platform
