// The drift shared by the floating effects: 0.5 world units a second in a
// straight line, stopping exactly at the target.
#pragma once

#include "engine/Math.h"

namespace brellow {

inline constexpr float kFloatingSpeed = 0.5f;

[[nodiscard]] inline engine::Vec3 FloatTowards(engine::Vec3 current, engine::Vec3 target, float deltaTime) {
    return engine::Vec3::MoveTowards(current, target, kFloatingSpeed * deltaTime);
}

}  // namespace brellow
