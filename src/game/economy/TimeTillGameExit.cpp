/*
 * Gives the minutes between a saved moment and now by turning both into local wall time and then
 * into seconds on one day-based scale. CalculateTime reads the text through StoredDate, and the
 * two helpers do the calendar arithmetic.
 */
#include "game/economy/TimeTillGameExit.h"

#include "game/core/EncryptedPrefs.h"
#include "game/economy/StoredDate.h"

#include "engine/Log.h"
#include "engine/WallClock.h"

#include <string>

namespace brellow {

namespace {

// Days from 1970-01-01 to a proleptic Gregorian date (H. Hinnant's algorithm).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // January and February count to the year before, so that a leap day falls at the end of the
    // shifted year.
    y -= m <= 2;
    // Rounds down for negative years as well: -1 becomes -400 / 400 = -1, not 0.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    // Day within the year that starts in March: 1 March gives 0 and 1 January gives 306.
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1970-01-01 the era is 4 and doe is 135080, so 584388 + 135080 - 719468 = 0.
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

double WallSeconds(const engine::LocalDateTime& t) {
    const std::int64_t days = DaysFromCivil(t.year, static_cast<unsigned>(t.month), static_cast<unsigned>(t.day));
    return static_cast<double>(days * 86400 + t.hour * 3600 + t.minute * 60 + t.second) + t.microsecond / 1e6;
}

}  // namespace

double TimeTillGameExit::CalculateTime(std::string_view prefName) const {
    const std::string text = EncryptedPrefs::GetString(prefName);
    const std::optional<std::int64_t> saved = StoredDate::Read(text);
    if (!saved) {
        engine::Log::Warning(std::string("saved date \"").append(prefName).append("\" is not a stored date: \"").append(text).append("\""));
        return 0.0;
    }
    // Both moments as local wall time in today's zone, as the date was written.
    const double now = WallSeconds(clock_.NowLocal());
    const double then = WallSeconds(clock_.ToLocal(*saved));
    return (now - then) / 60.0;
}

}  // namespace brellow
