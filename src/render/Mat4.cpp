/*
 * Builds the matrices that take points from an object's space through world and view space to clip
 * space, and multiplies and applies them. Each builder starts from the identity a Mat4 defaults
 * to, so entries it leaves alone keep those values. Points are columns: in a * b the right-hand
 * matrix acts first.
 */
#include "render/Mat4.h"

#include <cmath>

namespace render {

using engine::Quat;
using engine::Vec3;

Mat4 Mat4::Trs(Vec3 position, Quat rotation, Vec3 scale) {
    const Vec3 x = rotation.Rotate({scale.x, 0, 0});
    const Vec3 y = rotation.Rotate({0, scale.y, 0});
    const Vec3 z = rotation.Rotate({0, 0, scale.z});
    Mat4 r;
    r.m[0] = x.x, r.m[1] = x.y, r.m[2] = x.z;
    r.m[4] = y.x, r.m[5] = y.y, r.m[6] = y.z;
    r.m[8] = z.x, r.m[9] = z.y, r.m[10] = z.z;
    r.m[12] = position.x, r.m[13] = position.y, r.m[14] = position.z;
    return r;
}

Mat4 Mat4::Perspective(float fovYDegrees, float aspect, float nearZ, float farZ) {
    // Half the angle in radians, hence 360 and not 180: 90 degrees gives tan 45 and f = 1.
    const float f = 1.0f / std::tan(fovYDegrees * 3.14159265f / 360.0f);
    Mat4 r;
    r.m[0] = f / aspect;
    r.m[5] = f;
    // With near 1 and far 3 this is -2 and m[14] is -3: z = -1 gives -1 / 1, z = -3 gives 3 / 3,
    // the two ends of the depth range.
    r.m[10] = (farZ + nearZ) / (nearZ - farZ);
    r.m[11] = -1;
    r.m[14] = 2 * farZ * nearZ / (nearZ - farZ);
    // Clears the identity's 1, so that w is -z alone.
    r.m[15] = 0;
    return r;
}

Mat4 Mat4::View(Vec3 position, Quat rotation) {
    const Vec3 right = rotation.Rotate({1, 0, 0});
    const Vec3 up = rotation.Rotate({0, 1, 0});
    const Vec3 forward = rotation.Rotate({0, 0, 1});
    Mat4 r;
    // Rows: right, up, -forward (the world is left-handed, GL's view right-handed).
    r.at(0, 0) = right.x, r.at(0, 1) = right.y, r.at(0, 2) = right.z;
    r.at(1, 0) = up.x, r.at(1, 1) = up.y, r.at(1, 2) = up.z;
    r.at(2, 0) = -forward.x, r.at(2, 1) = -forward.y, r.at(2, 2) = -forward.z;
    r.at(0, 3) = -Vec3::Dot(right, position);
    r.at(1, 3) = -Vec3::Dot(up, position);
    // Plus, because the third row holds -forward.
    r.at(2, 3) = Vec3::Dot(forward, position);
    return r;
}

Vec3 Mat4::TransformPoint(Vec3 p) const {
    const float x = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12];
    const float y = m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13];
    const float z = m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14];
    const float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
    // With w = 0 there is nothing to divide by, so the undivided values are returned.
    return w != 0 && w != 1 ? Vec3{x / w, y / w, z / w} : Vec3{x, y, z};
}

Mat4 operator*(const Mat4& a, const Mat4& b) {
    Mat4 r;
    for (int c = 0; c < 4; ++c) {
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += a.at(row, k) * b.at(k, c);
            r.at(row, c) = s;
        }
    }
    return r;
}

}  // namespace render
