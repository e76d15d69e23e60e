// The endless road: the segment furthest back is moved ahead of the front
// one once it lies more than 20 units behind the bus, one per late tick.
#pragma once

#include "game/core/Ticks.h"

#include "engine/Component.h"

#include <vector>

namespace brellow {

class PlatformData;

class PlatformScrolling final : public engine::Component, public ILateTick {
public:
    std::vector<PlatformData*> platforms;  ///< rebuilt at Start from the children, in child order
    int currentPlatformNumber = 0;         ///< next to recycle
    int platformCount = 0;

    /// Registers for the late tick.
    void PlatformStart();
    /// Unregisters; a second call changes nothing.
    void PlatformEnd();
    /// Every segment back to its initPos; child 0 is the next to recycle.
    void ResetStations();
    void LateTick() override;

protected:
    void Start() override;
};

/// Links the road object's children into a ring: child i follows child i - 1, child 0 the last.
class AutoNextPlaformSetter final : public engine::Component {
public:
    void SetParent();
};

}  // namespace brellow
