/*
 * Parses fixed-width local times and signed durations strictly: the whole text must fit the
 * format, and a failure returns nothing with a message that quotes it. ParseLocalDateTime checks
 * the shape first and the ranges second, while ParseDuration walks the text once and adds up pairs
 * of amount and unit in microseconds.
 */
#include "platform/headless/ClockText.h"

#include <array>

namespace platform {
namespace {

std::string Quoted(std::string_view text) {
    std::string quoted;
    quoted.append(1, '"').append(text).append(1, '"');
    return quoted;
}

// Independent of the locale, and valid for negative char values, which std::isdigit does not
// accept.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads exactly `count` digits at `pos`.
bool ReadDigits(std::string_view text, std::size_t pos, std::size_t count, int& value) {
    // Tested before a digit is read, so a short text fails here. A non-digit further on leaves
    // `value` with the digits read so far.
    if (pos + count > text.size()) return false;
    value = 0;
    for (std::size_t i = pos; i < pos + count; ++i) {
        if (!IsDigit(text[i])) return false;
        value = value * 10 + (text[i] - '0');
    }
    return true;
}

// `month` must already be 1 to 12, since it indexes the table. February has 29 days in 2024 and
// 2000, but 28 in 1900, a century not divisible by 400.
int DaysInMonth(int year, int month) {
    static constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[static_cast<std::size_t>(month - 1)];
}

bool InRange(int value, int lo, int hi, const char* field, std::string_view text, std::string& error) {
    if (value >= lo && value <= hi) return true;
    error = std::string(field) + " " + std::to_string(value) + " is out of range (" + std::to_string(lo) + "-" +
            std::to_string(hi) + ") in " + Quoted(text);
    return false;
}

struct Unit {
    char letter;
    std::int64_t micros;
};
// Largest first: ParseDuration compares positions in this table to enforce the order. A day is a
// fixed 24 hours, also across a daylight saving change.
constexpr std::array<Unit, 4> kUnits = {{
    {'d', 86'400'000'000},
    {'h', 3'600'000'000},
    {'m', 60'000'000},
    {'s', 1'000'000},
}};

}  // namespace

std::optional<engine::LocalDateTime> ParseLocalDateTime(std::string_view text, std::string& error) {
    engine::LocalDateTime t;
    // Layout: YYYY-MM-DD[THH:MM[:SS]]
    const bool dateOk = ReadDigits(text, 0, 4, t.year) && text.size() > 4 && text[4] == '-' &&
                        ReadDigits(text, 5, 2, t.month) && text.size() > 7 && text[7] == '-' &&
                        ReadDigits(text, 8, 2, t.day);
    // Only lengths 10, 16 and 19 pass, which rules out trailing characters and lets text[13] and
    // text[16] be read without further size tests.
    const bool timeOk = text.size() == 10 ||
                        ((text.size() == 16 || text.size() == 19) && text[10] == 'T' &&
                         ReadDigits(text, 11, 2, t.hour) && text[13] == ':' && ReadDigits(text, 14, 2, t.minute) &&
                         (text.size() == 16 || (text[16] == ':' && ReadDigits(text, 17, 2, t.second))));
    if (!dateOk || !timeOk) {
        error = "expected a local time as YYYY-MM-DD, YYYY-MM-DDTHH:MM or YYYY-MM-DDTHH:MM:SS, got " + Quoted(text);
        return std::nullopt;
    }
    // The chain stops at the first failure, so the month is known to be valid before DaysInMonth
    // uses it, and `error` names the first bad field: 2026-02-29 gives "day 29 is out of range
    // (1-28)".
    if (!InRange(t.month, 1, 12, "month", text, error) ||
        !InRange(t.day, 1, DaysInMonth(t.year, t.month), "day", text, error) ||
        !InRange(t.hour, 0, 23, "hour", text, error) || !InRange(t.minute, 0, 59, "minute", text, error) ||
        !InRange(t.second, 0, 59, "second", text, error)) {
        return std::nullopt;
    }
    return t;
}

std::optional<std::int64_t> ParseDuration(std::string_view text, std::string& error) {
    if (text.empty() || (text[0] != '+' && text[0] != '-')) {
        error = "expected a duration with a sign, such as +90m, -2h, +1d or +1h30m, got " + Quoted(text);
        return std::nullopt;
    }
    const std::int64_t sign = text[0] == '-' ? -1 : 1;
    std::int64_t total = 0;
    std::size_t nextUnit = 0;  // units must come largest first, each once
    std::size_t pos = 1;
    if (pos == text.size()) {
        error = "duration " + Quoted(text) + " has no amount";
        return std::nullopt;
    }
    // For "+1h30m" the first pass adds 3'600'000'000 and sets nextUnit to 2; the second adds
    // 1'800'000'000, for a total of 5'400'000'000.
    while (pos < text.size()) {
        std::int64_t amount = 0;
        const std::size_t start = pos;
        for (; pos < text.size() && IsDigit(text[pos]); ++pos) {
            // The builtins return true on overflow, so a long run of digits ends in an error and
            // not in undefined behaviour.
            if (__builtin_mul_overflow(amount, 10, &amount) || __builtin_add_overflow(amount, text[pos] - '0', &amount)) {
                error = "duration " + Quoted(text) + " is too large";
                return std::nullopt;
            }
        }
        // Catches a text such as "+90" before text[pos] is read past its end.
        if (pos == text.size()) {
            error = "amount " + std::string(text.substr(start)) + " in " + Quoted(text) + " has no unit (d, h, m or s)";
            return std::nullopt;
        }
        const char letter = text[pos];
        if (pos == start) {
            error = "missing amount before '" + std::string(1, letter) + "' in " + Quoted(text);
            return std::nullopt;
        }
        std::size_t unit = 0;
        while (unit < kUnits.size() && kUnits[unit].letter != letter) ++unit;
        if (unit == kUnits.size()) {
            error = "unknown unit '" + std::string(1, letter) + "' in " + Quoted(text) + " (use d, h, m or s)";
            return std::nullopt;
        }
        // In "+30m1h" the minutes set nextUnit to 3, so the hours at position 1 are refused; in
        // "+1h1h" the second 1 is below 2.
        if (unit < nextUnit) {
            error = "unit '" + std::string(1, letter) + "' repeated or out of order in " + Quoted(text) +
                    " (give days, hours, minutes, seconds, each once)";
            return std::nullopt;
        }
        std::int64_t part = 0;
        if (__builtin_mul_overflow(amount, kUnits[unit].micros, &part) || __builtin_add_overflow(total, part, &total)) {
            error = "duration " + Quoted(text) + " is too large";
            return std::nullopt;
        }
        nextUnit = unit + 1;
        ++pos;
    }
    // `total` is never negative here, so changing its sign cannot overflow.
    return sign * total;
}

}  // namespace platform
