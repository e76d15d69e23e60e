/*
 * Turns the scene's camera object, or a fixed pose when none is active, into the matrices for one
 * viewport. ComputeCamera searches the scene on each call and keeps nothing between calls, so a
 * renamed or deactivated camera takes effect at the next one.
 */
#include "render/Camera.h"

#include "engine/GameObject.h"

#include <cmath>

namespace render {

const engine::GameObject* FindCameraObject(const engine::Scene& scene) {
    for (const auto& object : scene.objects()) {
        if (!object->destroyed() && object->name() == kCameraObjectName && object->activeInHierarchy()) {
            return object.get();
        }
    }
    return nullptr;
}

float FieldOfViewY(const CameraSettings& settings, float aspect) {
    // A zero or negative aspect leaves here too, so the division below is never by zero.
    if (aspect <= 0 || aspect >= settings.framedAspect) return settings.fovY;
    // Keep the horizontal view of the framed shape.
    constexpr float kRadiansPerDegree = 3.14159265f / 180.0f;
    // With fovY 60 and 9:16 framed, tan(30°) * 0.5625 is 0.325; at aspect 0.45 the vertical view
    // opens to about 71.6 degrees.
    const float halfWidth = std::tan(settings.fovY * 0.5f * kRadiansPerDegree) * settings.framedAspect;
    return 2.0f * std::atan(halfWidth / aspect) / kRadiansPerDegree;
}

CameraView ComputeCamera(const engine::Scene& scene, float aspect, const CameraSettings& settings) {
    CameraView c;
    if (const engine::GameObject* camera = FindCameraObject(scene)) {
        c.position = camera->transform().position();
        c.rotation = camera->transform().rotation();
        c.found = true;
    } else {
        // Behind and above the origin, looking down the road's side.
        c.position = {0, 4, -10};
        c.rotation = engine::Quat::Euler({15, 0, 0});
    }
    c.view = Mat4::View(c.position, c.rotation);
    c.projection = Mat4::Perspective(FieldOfViewY(settings, aspect), aspect > 0 ? aspect : 1, settings.nearZ, settings.farZ);
    c.viewProjection = c.projection * c.view;
    return c;
}

}  // namespace render
