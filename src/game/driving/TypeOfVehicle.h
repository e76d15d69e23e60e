// The ten bus models. The number is also the shop index and the suffix of
// every per-bus preference key.
#pragma once

#include <cstdint>
#include <string_view>

namespace brellow {

enum class TypeOfVehicle : std::int32_t { Bus01 = 0, Bus02, Bus03, Bus04, Bus05, Bus06, Bus07, Bus08, Bus09, Bus10 };

inline constexpr int kVehicleCount = 10;

/// "Bus01" ... "Bus10"; "Bus??" outside the range.
[[nodiscard]] std::string_view ToString(TypeOfVehicle vehicle);

}  // namespace brellow
