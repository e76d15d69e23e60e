/*
 * Moves a date by turning it into a day count, adding, and turning the count back, so month ends
 * and leap days need no special case.
 */
#include "balance/CalendarDate.h"

namespace balance {

namespace {

// Days since 1970-01-01 and back (H. Hinnant's civil-date algorithms).
long long DaysFromCivil(int y, int m, int d) {
    // January and February count with the year before, which puts the leap day last: 2026-01-31
    // becomes year 2025, day-of-year 336.
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = static_cast<int>(y - era * 400);
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

CalendarDate CivilFromDays(long long z) {
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const int doe = static_cast<int>(z - era * 146097);
    const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int mp = (5 * doy + 2) / 153;
    const int d = doy - (153 * mp + 2) / 5 + 1;
    const int m = mp + (mp < 10 ? 3 : -9);
    return {static_cast<int>(yoe + era * 400 + (m <= 2)), m, d};
}

}  // namespace

CalendarDate AddDays(const CalendarDate& date, int days) {
    return CivilFromDays(DaysFromCivil(date.year, date.month, date.day) + days);
}

}  // namespace balance
