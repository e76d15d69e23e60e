// The game's camera: the scene object named "MainCamera" looks along its
// local +z with local +y up (the world is left-handed: x right along the
// road, y up, z away from a viewer who faces +z).
#pragma once

#include "render/Mat4.h"

#include "engine/Scene.h"

namespace render {

struct CameraSettings {
    float fovY = 60;  ///< vertical, degrees
    float nearZ = 0.3f;
    float farZ = 1000;
};

struct CameraView {
    Mat4 view, projection, viewProjection;
    engine::Vec3 position;
    engine::Quat rotation;
    bool found = false;  ///< false: no active "MainCamera", a default view is used
};

inline constexpr const char* kCameraObjectName = "MainCamera";

/// The active object named "MainCamera" (first in scene order), or null.
[[nodiscard]] const engine::GameObject* FindCameraObject(const engine::Scene& scene);

/// View and projection for a viewport of `aspect` (width / height).
[[nodiscard]] CameraView ComputeCamera(const engine::Scene& scene, float aspect, const CameraSettings& settings);

}  // namespace render
