// Calendar arithmetic for the bot's days (proleptic Gregorian).
#pragma once

namespace balance {

struct CalendarDate {
    int year = 2026, month = 1, day = 1;
};

/// `date` moved by `days` (may be negative).
[[nodiscard]] CalendarDate AddDays(const CalendarDate& date, int days);

}  // namespace balance
