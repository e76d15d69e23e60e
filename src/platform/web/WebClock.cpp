#include "platform/web/WebClock.h"

#include <emscripten/emscripten.h>

#include <cmath>

EM_JS(double, brellow_date_now, (), { return Date.now(); });

// Writes year, month (1..12), day, hour, minute, second at `out` (six ints).
EM_JS(void, brellow_date_to_local, (double utcMillis, int* out), {
    const d = new Date(utcMillis);
    const base = out >> 2;
    HEAP32[base] = d.getFullYear();
    HEAP32[base + 1] = d.getMonth() + 1;
    HEAP32[base + 2] = d.getDate();
    HEAP32[base + 3] = d.getHours();
    HEAP32[base + 4] = d.getMinutes();
    HEAP32[base + 5] = d.getSeconds();
});

EM_JS(double, brellow_date_from_local, (int year, int month, int day, int hour, int minute, int second), {
    // setFullYear: the constructor would read years 0..99 as 1900..1999.
    const d = new Date(2000, 0, 1, 0, 0, 0, 0);
    d.setFullYear(year, month - 1, day);
    d.setHours(hour, minute, second, 0);
    return d.getTime();
});

namespace platform {
namespace {
constexpr std::int64_t kMicrosPerMilli = 1'000;
constexpr std::int64_t kMicrosPerSecond = 1'000'000;
}  // namespace

std::int64_t WebClock::NowUtcMicros() const {
    return static_cast<std::int64_t>(brellow_date_now()) * kMicrosPerMilli;
}

engine::LocalDateTime WebClock::ToLocal(std::int64_t utcMicros) const {
    // Floor division, so moments before 1970 keep a non-negative microsecond.
    std::int64_t seconds = utcMicros / kMicrosPerSecond;
    std::int64_t micros = utcMicros % kMicrosPerSecond;
    if (micros < 0) {
        micros += kMicrosPerSecond;
        --seconds;
    }
    int fields[6] = {};
    brellow_date_to_local(static_cast<double>(seconds) * 1000.0, fields);
    return {fields[0], fields[1], fields[2], fields[3], fields[4], fields[5], static_cast<int>(micros)};
}

std::int64_t WebClock::FromLocal(const engine::LocalDateTime& local) const {
    const double millis =
        brellow_date_from_local(local.year, local.month, local.day, local.hour, local.minute, local.second);
    // An invalid date (far out of range) reads as NaN: give the epoch rather than garbage.
    if (!std::isfinite(millis)) return 0;
    return static_cast<std::int64_t>(millis) * kMicrosPerMilli + local.microsecond;
}

}  // namespace platform
