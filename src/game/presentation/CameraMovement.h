// The camera rig: every frame of a run the camera eases towards one of four
// designer-placed points, closing a share of the remaining distance.
#pragma once

#include "game/core/Singleton.h"
#include "game/core/Ticks.h"

#include "engine/Task.h"

namespace engine {
class Transform;
}

namespace brellow {

class CameraMovement final : public Singleton<CameraMovement>, public ITick {
public:
    /// Snaps to pointOne, registers for the frame tick and pulls back to pointTwo, then pointThree.
    void StartCamMovement();
    /// Target pointOne, and the camera placed on it at once.
    void ResetPoint();
    /// The jolt of a gear shift: towards pointTwo, fast, then back to pointThree.
    void ChangeGearCam();
    /// Stops the pending moves; a completed run drifts to pointFour, otherwise the camera stands still.
    void StopCamMovement(bool isGameComplete);

    void ZoomOutCam();
    void ZoomOutAtGameComplete();
    void StartMoving();
    void SetCamAtPointTwo();

    /// The per-frame easing step.
    void Tick() override;

    /// Waits until the camera has pulled back past pointTwo, then drives on pointThree.
    engine::Task ChangeCamFromZoomToMove();
    /// Waits until the jolt has brought the camera near pointTwo, then drives on pointThree.
    engine::Task ChangeCamFromGearChangeToMove();

    // Designer-set reference points; they travel with the bus.
    engine::Transform* pointOne = nullptr;    ///< start of a run, close to the bus
    engine::Transform* pointTwo = nullptr;    ///< pulled back; target of the gear jolt
    engine::Transform* pointThree = nullptr;  ///< normal driving
    engine::Transform* pointFour = nullptr;   ///< end of a completed run

    engine::Transform* currentTargetPoint = nullptr;
    float currentSpeed = 0.0f;

    engine::TaskHandle ZoomToMove;
    engine::TaskHandle GearChangeToMove;

private:
    void LerpPosition(float fraction);
    void LerpRotation(float fraction);
    void SetTarget(engine::Transform* point, float speed);
};

}  // namespace brellow
