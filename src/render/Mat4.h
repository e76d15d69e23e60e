// Column-major 4x4 matrices for the GL passes (the layout glUniformMatrix4fv
// takes with transpose off).
#pragma once

#include "engine/Math.h"

namespace render {

struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    [[nodiscard]] float& at(int row, int column) { return m[column * 4 + row]; }
    [[nodiscard]] float at(int row, int column) const { return m[column * 4 + row]; }

    /// Translation * rotation * scale.
    [[nodiscard]] static Mat4 Trs(engine::Vec3 position, engine::Quat rotation, engine::Vec3 scale);
    /// GL perspective: `fovYDegrees` vertical, depth mapped to [-1, 1].
    [[nodiscard]] static Mat4 Perspective(float fovYDegrees, float aspect, float nearZ, float farZ);
    /// World to view for an eye at `position` looking along its local +z,
    /// local +y up; the view looks down GL's -z.
    [[nodiscard]] static Mat4 View(engine::Vec3 position, engine::Quat rotation);

    [[nodiscard]] engine::Vec3 TransformPoint(engine::Vec3 p) const;
    friend Mat4 operator*(const Mat4& a, const Mat4& b);
};

}  // namespace render
