// A spinning decoration: while it spins, the per-frame turn about its own z
// axis grows by rotationSpeed degrees each second, so it speeds up steadily.
#pragma once

#include "engine/Component.h"
#include "engine/Task.h"

namespace brellow {

class RotateObject final : public engine::Component {
public:
    /// Designer-set: growth of the per-frame turn, degrees per second.
    float rotationSpeed = 0.0f;

    void StartRotation();
    void StopRotation();

    /// The per-frame turn in degrees; never reset.
    [[nodiscard]] float Angle() const { return angle; }

private:
    engine::Task Rotate();

    float angle = 0.0f;
    engine::TaskHandle rotation;
};

}  // namespace brellow
