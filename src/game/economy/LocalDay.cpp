#include "game/economy/LocalDay.h"

#include "game/core/EncryptedPrefs.h"
#include "game/economy/StoredDate.h"

#include <chrono>

namespace brellow {

namespace {

constexpr double kSecondsPerDay = 86400.0;

std::int64_t DayNumber(const engine::LocalDateTime& t) {
    using namespace std::chrono;
    const sys_days days{year{t.year} / month{static_cast<unsigned>(t.month)} / day{static_cast<unsigned>(t.day)}};
    return days.time_since_epoch().count();
}

double WallSeconds(const engine::LocalDateTime& t) {
    return static_cast<double>(DayNumber(t)) * kSecondsPerDay + t.hour * 3600.0 + t.minute * 60.0 + t.second +
           t.microsecond / 1e6;
}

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

std::optional<double> LocalDay::DaysSince(const engine::WallClock& clock, std::string_view key) {
    const std::optional<std::int64_t> saved = StoredDate::Read(EncryptedPrefs::GetString(key));
    if (!saved) return std::nullopt;
    // A midnight written in another zone reads back hours off; the nearest
    // midnight is the day that was meant (and a no-op in the same zone).
    const engine::LocalDateTime then = clock.ToLocal(*saved);
    const double savedDay = static_cast<double>(DayNumber(then) + (then.hour >= 12 ? 1 : 0)) * kSecondsPerDay;
    return (WallSeconds(clock.NowLocal()) - savedDay) / kSecondsPerDay;
}

}  // namespace brellow
