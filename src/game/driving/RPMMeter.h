// The RPM gauge: redrawn after each frame of a run; raises the red-zone flag
// that weakens a late shift, and rates each tap.
#pragma once

#include "game/core/Ticks.h"

#include "engine/Component.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

namespace brellow {

class BusBehaviourManager;
class RoadConfig;

class RPMMeter final : public engine::Component, public ILateTick {
public:
    engine::GameObject* RPMIndicator = nullptr;  ///< the needle, turned about its local z
    float targetAngle = 0.0f;                    ///< the needle's full sweep, degrees
    RoadConfig* roadConfig = nullptr;
    BusBehaviourManager* busBehaviourManager = nullptr;
    engine::Image* blueLine = nullptr;  ///< the band; fill 0..1 along the arc
    float currentAngle = 0.0f;          ///< progress as a fraction of the range
    /// Set once the band passes the red zone's fill; cleared by the shift that uses it.
    static bool isRedZone;

    /// Clears the flag, resets needle and band, registers for the late tick.
    void StartRPM();
    /// Clears the flag, unregisters, resets needle and band.
    void StopRPM();
    void LateTick() override;
    /// Band over the whole range (driving::FillOverRange of currentAngle).
    void BlueLineFillAmount();
    /// Band over one gear (driving::FillOverGear of Value).
    void BlueLineFillAmount(float Value);
    /// Rates the tap by the band's position and starts the boost.
    void OnClickMessage();

private:
    void ResetGauge();
};

}  // namespace brellow
