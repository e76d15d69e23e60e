#include "game/core/GeneralFloatText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace brellow {
namespace {

constexpr int kPrecision = 7;
// A float's exact decimal expansion has at most 113 significant digits, so
// this many never rounds: the digits read back are the exact ones.
constexpr int kExactDigits = 120;

}  // namespace

std::string GeneralFloatText(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    if (value == 0.0f) return "0";

    char exact[kExactDigits + 16];
    std::snprintf(exact, sizeof exact, "%.*e", kExactDigits, static_cast<double>(std::fabs(value)));
    // exact is "d.ddd...e±XX"; the point is the locale's, so only the digits are read.
    const char* e = std::strchr(exact, 'e');
    char digits[kPrecision + 1];
    int count = 0;
    for (const char* c = exact; c < e && count <= kPrecision; ++c) {
        if (*c >= '0' && *c <= '9') digits[count++] = *c;
    }
    int exponent = std::atoi(e + 1);

    // Ties away from zero: the eighth digit alone decides.
    if (digits[kPrecision] >= '5') {
        int i = kPrecision - 1;
        while (i >= 0 && digits[i] == '9') digits[i--] = '0';
        if (i >= 0) {
            ++digits[i];
        } else {
            digits[0] = '1';
            ++exponent;
        }
    }
    count = kPrecision;
    while (count > 1 && digits[count - 1] == '0') --count;

    std::string text;
    if (value < 0) text += '-';
    if (exponent > -5 && exponent < kPrecision) {
        if (exponent < 0) {
            text += "0.";
            text.append(static_cast<std::size_t>(-exponent - 1), '0');
            text.append(digits, static_cast<std::size_t>(count));
        } else {
            for (int i = 0; i <= exponent; ++i) text += i < count ? digits[i] : '0';
            if (count > exponent + 1) {
                text += '.';
                text.append(digits + exponent + 1, static_cast<std::size_t>(count - exponent - 1));
            }
        }
        return text;
    }
    text += digits[0];
    if (count > 1) {
        text += '.';
        text.append(digits + 1, static_cast<std::size_t>(count - 1));
    }
    char tail[16];
    std::snprintf(tail, sizeof tail, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    text += tail;
    return text;
}

}  // namespace brellow
