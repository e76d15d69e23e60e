// One road segment: where it goes when it is recycled.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace brellow {

class PlatformData final : public engine::Component {
public:
    PlatformData* targetPoint = nullptr;  ///< the segment it is placed after
    engine::Vec3 initPos;                 ///< world position at load, taken at Start
    float OffsetValue = 0.0f;             ///< x distance from targetPoint's position

    /// World position = (targetPoint x + OffsetValue, own y, own z).
    void SetPosition();

protected:
    void Start() override;
};

}  // namespace brellow
