/*
 * Eases the camera rig towards a current target point at a current speed. The public moves only
 * change that pair, and Tick does the moving once the rig is registered with ProcessingUpdate. Two
 * waiting tasks watch the rig's position and hand over to the driving point when it is near
 * pointTwo.
 */
#include "game/presentation/CameraMovement.h"

#include "game/core/ProcessingUpdate.h"

#include "engine/FrameTime.h"
#include "engine/Transform.h"

#include <cmath>

namespace brellow {

namespace {

engine::Quat Nlerp(engine::Quat a, engine::Quat b, float t) {
    // Through the shorter arc: q and -q are the same rotation.
    const float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // Flipping the sign of b when the dot product is negative keeps the blend from turning the
    // long way round.
    const float s = dot < 0 ? -1.0f : 1.0f;
    engine::Quat q{a.x + (s * b.x - a.x) * t, a.y + (s * b.y - a.y) * t, a.z + (s * b.z - a.z) * t,
                   a.w + (s * b.w - a.w) * t};
    const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    // Blending shortens the quaternion, so it is scaled back to unit length; a zero length is left
    // alone to avoid dividing by it.
    if (length > 0) q = {q.x / length, q.y / length, q.z / length, q.w / length};
    return q;
}

}  // namespace

void CameraMovement::SetTarget(engine::Transform* point, float speed) {
    currentTargetPoint = point;
    currentSpeed = speed;
}

void CameraMovement::StartCamMovement() {
    // The snap comes first so that the wait below measures from pointOne, not from where the last
    // run ended.
    ResetPoint();
    if (ProcessingUpdate* loop = ProcessingUpdate::Instance) loop->Add(this);
    SetTarget(pointTwo, 0.7f);
    ZoomToMove = StartTask(ChangeCamFromZoomToMove());
}

void CameraMovement::ResetPoint() {
    currentTargetPoint = pointOne;
    if (!pointOne) return;
    transform().SetPosition(pointOne->position());
    transform().SetRotation(pointOne->rotation());
}

void CameraMovement::ChangeGearCam() {
    SetTarget(pointTwo, 5.0f);
    GearChangeToMove = StartTask(ChangeCamFromGearChangeToMove());
}

void CameraMovement::StopCamMovement(bool isGameComplete) {
    // Both waits end in StartMoving, which would pull the target back to pointThree after the run
    // is over.
    StopTask(ZoomToMove);
    StopTask(GearChangeToMove);
    if (isGameComplete) {
        ZoomOutAtGameComplete();
    } else {
        // Only this branch leaves the frame loop; a completed run still needs Tick to reach
        // pointFour.
        if (ProcessingUpdate* loop = ProcessingUpdate::Instance) loop->Remove(this);
    }
}

void CameraMovement::ZoomOutCam() {
    SetTarget(pointTwo, 0.7f);
    ZoomToMove = StartTask(ChangeCamFromZoomToMove());
}

void CameraMovement::ZoomOutAtGameComplete() { SetTarget(pointFour, 0.5f); }

void CameraMovement::StartMoving() { SetTarget(pointThree, 0.7f); }

void CameraMovement::SetCamAtPointTwo() { SetTarget(pointTwo, 1.0f); }

void CameraMovement::Tick() {
    if (!currentTargetPoint) return;
    // At 60 frames a second, speed 0.7 closes about 1.2% of the remaining distance per frame and
    // speed 5 about 8.3%.
    const float f = Time().deltaTime * currentSpeed;
    LerpPosition(f);
    LerpRotation(f);
}

void CameraMovement::LerpPosition(float fraction) {
    transform().SetPosition(engine::Vec3::Lerp(transform().position(), currentTargetPoint->position(), engine::Clamp01(fraction)));
}

void CameraMovement::LerpRotation(float fraction) {
    transform().SetRotation(Nlerp(transform().rotation(), currentTargetPoint->rotation(), engine::Clamp01(fraction)));
}

engine::Task CameraMovement::ChangeCamFromZoomToMove() {
    // Easing only creeps up on its target, so the wait ends 0.3 short: with pointTwo at z = -8 it
    // lasts while |z| is at most 7.7. Without a pointTwo it ends at once.
    while (pointTwo && std::fabs(transform().position().z) <= std::fabs(pointTwo->position().z) - 0.3f) {
        co_await engine::NextFrame{};
    }
    StartMoving();
}

engine::Task CameraMovement::ChangeCamFromGearChangeToMove() {
    while (pointTwo && std::fabs(transform().position().x) - 0.1f >= std::fabs(pointTwo->position().x)) {
        co_await engine::NextFrame{};
    }
    StartMoving();
}

}  // namespace brellow
