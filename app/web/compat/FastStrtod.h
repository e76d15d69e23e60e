// The exact fast path of strtod (Clinger's): a decimal w * 10^q with w at
// most 2^53 and |q| at most 22 is one correctly rounded IEEE multiply or
// divide of two exact doubles. Everything else (more digits, far exponents,
// hex, inf, nan, leading space) goes to `full`. Emscripten's strtod works in
// software 128-bit long double, ~2 us a number, and the designer data holds
// thousands of plain decimals (see FastStrtod.cpp).
#pragma once

#include <cstdint>

namespace brellow_compat {

inline double FastStrtod(const char* text, char** end, double (*full)(const char*, char**)) {
    constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                  1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    const char* p = text;
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) return full(text, end);
    std::uint64_t significand = 0;
    int significant = 0, exponent = 0;
    bool anyDigit = false;
    const auto take = [&](char c) {
        anyDigit = true;
        if (significand == 0 && c == '0') return true;  // leading zeros are not significant
        significand = significand * 10 + static_cast<std::uint64_t>(c - '0');
        return ++significant <= 19;  // still exact in 64 bits
    };
    for (; digit(*p); ++p) {
        if (!take(*p)) return full(text, end);
    }
    if (*p == '.') {
        for (++p; digit(*p); ++p, --exponent) {
            if (!take(*p)) return full(text, end);
        }
    }
    if (!anyDigit) return full(text, end);
    if (*p == 'e' || *p == 'E') {
        const char* q = p + 1;
        const bool down = *q == '-';
        if (*q == '-' || *q == '+') ++q;
        if (digit(*q)) {  // else the number ends before the 'e', as strtod reads it
            int value = 0;
            for (; digit(*q); ++q) {
                if (value > 1000) return full(text, end);
                value = value * 10 + (*q - '0');
            }
            exponent += down ? -value : value;
            p = q;
        }
    }
    if (significand > (std::uint64_t{1} << 53) || exponent < -22 || exponent > 22) return full(text, end);
    double value = static_cast<double>(significand);
    value = exponent < 0 ? value / kPowers[-exponent] : value * kPowers[exponent];
    if (end) *end = const_cast<char*>(p);
    return negative ? -value : value;
}

}  // namespace brellow_compat
