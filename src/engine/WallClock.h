// The wall clock and the local time zone, injectable so that saved dates,
// offline earnings and daily rewards can be tested at any moment.
#pragma once

#include <cstdint>

namespace engine {

/// A calendar date and time of day in the local time zone.
struct LocalDateTime {
    int year = 1970;
    int month = 1;   ///< 1..12
    int day = 1;     ///< 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int microsecond = 0;

    friend bool operator==(const LocalDateTime&, const LocalDateTime&) = default;
};

class WallClock {
public:
    /// The moments a clock or a saved date may hold, in microseconds since
    /// 1970-01-01 00:00 UTC: from 0001-01-01 00:00 to 9999-12-31 23:59:59.999999 UTC.
    static constexpr std::int64_t kEarliestUtcMicros = -62135596800000000LL;
    static constexpr std::int64_t kLatestUtcMicros = 253402300799999999LL;

    virtual ~WallClock() = default;

    /// Microseconds since 1970-01-01 00:00 UTC.
    [[nodiscard]] virtual std::int64_t NowUtcMicros() const = 0;

    /// Local calendar time of a UTC moment, in the clock's time zone.
    [[nodiscard]] virtual LocalDateTime ToLocal(std::int64_t utcMicros) const = 0;

    /// UTC moment of a local calendar time; a time that a clock change skips
    /// or repeats resolves as the C library's mktime does.
    [[nodiscard]] virtual std::int64_t FromLocal(const LocalDateTime& local) const = 0;

    [[nodiscard]] LocalDateTime NowLocal() const { return ToLocal(NowUtcMicros()); }
};

}  // namespace engine
