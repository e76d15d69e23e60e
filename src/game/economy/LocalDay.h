// Calendar days of the local clock, for the daily reward: a day is saved as
// its local midnight in the stored date form, and day differences are
// counted in local wall time, so every calendar day counts as one whatever
// a clock change does to its length.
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
    /// Fractional days of local wall time from the day saved under `key` in the
    /// protected store to now; empty when nothing readable is saved there.
    /// A day written in another time zone reads back as that calendar day.
    [[nodiscard]] static std::optional<double> DaysSince(const engine::WallClock& clock, std::string_view key);
};

}  // namespace brellow
