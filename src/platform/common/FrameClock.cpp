/*
 * Rounds frame seconds to the nearest microsecond, taking negatives as zero.
 */
#include "platform/common/FrameClock.h"

#include <algorithm>
#include <cmath>

namespace platform {

std::int64_t FrameMicros(double seconds) { return std::llround(std::max(seconds, 0.0) * 1e6); }

}  // namespace platform
