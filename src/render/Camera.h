// The game's camera: the scene object named "MainCamera" looks along its
// local +z with local +y up (the world is left-handed: x right along the
// road, y up, z away from a viewer who faces +z).
#pragma once

#include "render/Mat4.h"

#include "engine/Scene.h"

namespace render {

struct CameraSettings {
    float fovY = 60;  ///< vertical, degrees, on the portrait 9:16 reference and anything wider
    /// The narrowest shape fovY was framed for (width / height): a narrower
    /// window opens the vertical view instead, so the sides of the road stay in frame.
    float framedAspect = 9.0f / 16.0f;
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

/// The vertical field of view (degrees) for a viewport of `aspect`.
[[nodiscard]] float FieldOfViewY(const CameraSettings& settings, float aspect);

/// View and projection for a viewport of `aspect` (width / height).
[[nodiscard]] CameraView ComputeCamera(const engine::Scene& scene, float aspect, const CameraSettings& settings);

}  // namespace render
