// A float as text in the general format with 7 significant digits, the way
// the tamper check of saved floats has always written it: plain digits below
// 10^7 ("1500", "-1", "0.0001"), exponent form from there on or below 10^-4
// ("1.234568E+07", "1E-05"). The point is always '.', whatever the locale.
#pragma once

#include <string>

namespace brellow {

/// Rounds to 7 significant digits, ties away from zero; trailing zeros are
/// dropped; -0 is "0"; NaN and infinities are "NaN", "Infinity", "-Infinity".
[[nodiscard]] std::string GeneralFloatText(float value);

}  // namespace brellow
