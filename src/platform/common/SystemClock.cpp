/*
 * Reads the system clock as whole microseconds since its epoch and leaves the conversions to and
 * from local time to the shared LocalTime functions.
 */
#include "platform/common/SystemClock.h"

#include "platform/common/LocalTime.h"

#include <chrono>

namespace platform {

std::int64_t SystemClock::NowUtcMicros() const {
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

engine::LocalDateTime SystemClock::ToLocal(std::int64_t utcMicros) const { return UtcMicrosToLocal(utcMicros); }

std::int64_t SystemClock::FromLocal(const engine::LocalDateTime& local) const { return LocalToUtcMicros(local); }

}  // namespace platform
