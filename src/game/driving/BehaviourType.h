// The four driving behaviours.
#pragma once

#include <cstdint>
#include <string_view>

namespace brellow {

enum class BehaviourType : std::int32_t { Acceleration = 0, Boost = 1, Stop = 2, Brake = 3 };

inline constexpr int kBehaviourTypeCount = 4;

/// "Acceleration", "Boost", "Stop", "Brake".
[[nodiscard]] std::string_view ToString(BehaviourType type);

}  // namespace brellow
