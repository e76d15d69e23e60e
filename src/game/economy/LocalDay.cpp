/*
 * Saves a calendar day under two keys and measures the days since it. DaysSince needs the stored
 * moment to be readable first; only then does it take the calendar number, or work the day out
 * from the moment when that number is absent.
 */
#include "game/economy/LocalDay.h"

#include "game/core/EncryptedPrefs.h"
#include "game/economy/StoredDate.h"

#include <chrono>
#include <limits>
#include <string>

namespace brellow {

namespace {

constexpr double kSecondsPerDay = 86400.0;
// Marks an absent number. 0 would not do, because it is the real day 1970-01-01.
constexpr int kNoCalendarDay = std::numeric_limits<int>::min();

// Counts whole days from 1970-01-01 and ignores the time of day, so 1970-01-02 gives 1 at any
// hour. Neighbouring dates differ by exactly one, across month ends and leap days too.
std::int64_t DayNumber(const engine::LocalDateTime& t) {
    using namespace std::chrono;
    const sys_days days{year{t.year} / month{static_cast<unsigned>(t.month)} / day{static_cast<unsigned>(t.day)}};
    return days.time_since_epoch().count();
}

double SecondsIntoDay(const engine::LocalDateTime& t) {
    return t.hour * 3600.0 + t.minute * 60.0 + t.second + t.microsecond / 1e6;
}

std::string CalendarKey(std::string_view key) { return std::string(key).append("Calendar"); }

}  // namespace

engine::LocalDateTime LocalDay::Today(const engine::WallClock& clock) {
    const engine::LocalDateTime now = clock.NowLocal();
    return {now.year, now.month, now.day, 0, 0, 0, 0};
}

bool LocalDay::SameDay(const engine::LocalDateTime& a, const engine::LocalDateTime& b) {
    return a.year == b.year && a.month == b.month && a.day == b.day;
}

std::string LocalDay::Write(const engine::WallClock& clock, const engine::LocalDateTime& midnight) {
    return StoredDate::Write(clock.FromLocal(midnight));
}

void LocalDay::Save(const engine::WallClock& clock, std::string_view key, const engine::LocalDateTime& midnight) {
    EncryptedPrefs::SetString(key, Write(clock, midnight));
    EncryptedPrefs::SetInt(CalendarKey(key), static_cast<int>(DayNumber(midnight)));
}

std::optional<double> LocalDay::DaysSince(const engine::WallClock& clock, std::string_view key) {
    const std::optional<std::int64_t> saved = StoredDate::Read(EncryptedPrefs::GetString(key));
    if (!saved) return std::nullopt;
    // Absent (an older save) or failing its check: the day from the moment.
    std::int64_t savedDay = EncryptedPrefs::GetInt(CalendarKey(key), kNoCalendarDay);
    if (savedDay == kNoCalendarDay) {
        // A midnight written in another zone reads back hours off; the nearest
        // midnight is the day that was meant when the zones lie within 12 h.
        const engine::LocalDateTime then = clock.ToLocal(*saved);
        // A midnight of 5 May that reads back as 22:00 on 4 May gets one day added and counts as 5
        // May; read back as 03:00 on 5 May it stays 5 May.
        savedDay = DayNumber(then) + (then.hour >= 12 ? 1 : 0);
    }
    const engine::LocalDateTime now = clock.NowLocal();
    // Saved on 4 May and asked at 06:00 on 5 May, this gives 1 + 21600 / 86400 = 1.25. It is
    // negative when today's date lies before the saved one.
    return static_cast<double>(DayNumber(now) - savedDay) + SecondsIntoDay(now) / kSecondsPerDay;
}

}  // namespace brellow
