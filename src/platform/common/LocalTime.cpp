#include "platform/common/LocalTime.h"

#include <ctime>

namespace platform {
namespace {
constexpr std::int64_t kMicrosPerSecond = 1'000'000;
}

engine::LocalDateTime UtcMicrosToLocal(std::int64_t utcMicros) {
    // Floor division, so moments before 1970 keep a non-negative microsecond.
    std::int64_t seconds = utcMicros / kMicrosPerSecond;
    std::int64_t micros = utcMicros % kMicrosPerSecond;
    if (micros < 0) {
        micros += kMicrosPerSecond;
        --seconds;
    }
    // glibc's localtime_r reads TZ only once unless told to read it again.
    tzset();
    const auto time = static_cast<std::time_t>(seconds);
    std::tm tm{};
    if (!localtime_r(&time, &tm)) return {};
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(micros)};
}

std::int64_t LocalToUtcMicros(const engine::LocalDateTime& local) {
    std::tm tm{};
    tm.tm_year = local.year - 1900;
    tm.tm_mon = local.month - 1;
    tm.tm_mday = local.day;
    tm.tm_hour = local.hour;
    tm.tm_min = local.minute;
    tm.tm_sec = local.second;
    tm.tm_isdst = -1;  // let the zone rules decide
    const std::time_t seconds = std::mktime(&tm);
    return static_cast<std::int64_t>(seconds) * kMicrosPerSecond + local.microsecond;
}

}  // namespace platform
