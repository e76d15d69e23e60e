// Calendar days of the local clock, for the daily reward: a day is saved as
// its local midnight in the stored date form, with its calendar day number
// beside it (key + "Calendar"), and days are counted between calendar dates,
// so every calendar day counts as one whatever a clock change does to its
// length, and a new time zone, however far, never makes a date count twice.
#pragma once

#include "engine/WallClock.h"

#include <optional>
#include <string>
#include <string_view>

namespace brellow {

class LocalDay {
public:
    LocalDay() = delete;

    /// Local midnight of the day the clock shows now.
    [[nodiscard]] static engine::LocalDateTime Today(const engine::WallClock& clock);
    /// Whether two local times fall on the same calendar day.
    [[nodiscard]] static bool SameDay(const engine::LocalDateTime& a, const engine::LocalDateTime& b);
    /// The stored date text of a local midnight.
    [[nodiscard]] static std::string Write(const engine::WallClock& clock, const engine::LocalDateTime& midnight);
    /// Saves the day of `midnight` under `key` in the protected store (both forms).
    static void Save(const engine::WallClock& clock, std::string_view key, const engine::LocalDateTime& midnight);
    /// Days from the day saved under `key` in the protected store to now: the
    /// calendar dates' difference plus the part of today gone by (so more
    /// than 1 from the first instant after the next midnight); empty when
    /// nothing readable is saved there. A day saved without its calendar
    /// number (an older save) reads as the local midnight nearest its moment.
    [[nodiscard]] static std::optional<double> DaysSince(const engine::WallClock& clock, std::string_view key);
};

}  // namespace brellow
