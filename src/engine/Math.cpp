/*
 * Rotation and stepping maths for the vector and quaternion types, with angles in degrees at the
 * interface and radians inside. Sines, cosines and their inverses come from engine::exact, so
 * rotations do not depend on the platform's maths library.
 */
#include "engine/Math.h"

#include "engine/ExactMath.h"

namespace engine {
namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.0f;
constexpr float kRadToDeg = 180.0f / 3.14159265358979f;

float Wrap360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0) d += 360.0f;
    // A tiny negative angle such as -0.000001 plus 360 rounds to 360 as a float, so it is brought
    // back to 0.
    if (d >= 360.0f) d -= 360.0f;
    return d;
}
}  // namespace

Vec3 Vec3::MoveTowards(Vec3 current, Vec3 target, float maxDistance) {
    const Vec3 delta = target - current;
    const float distance = delta.Length();
    // The zero test matters for a negative maxDistance, which would otherwise divide by zero.
    if (distance <= maxDistance || distance == 0.0f) return target;
    return current + delta * (maxDistance / distance);
}

Quat Quat::AngleAxis(float degrees, Vec3 axis) {
    const float len = axis.Length();
    if (len == 0.0f) return {};
    const float half = degrees * kDegToRad * 0.5f;
    // Dividing by the length here normalises the axis, so callers may pass one of any nonzero
    // length.
    const float s = static_cast<float>(exact::Sin(half)) / len;
    return {axis.x * s, axis.y * s, axis.z * s, static_cast<float>(exact::Cos(half))};
}

Quat Quat::Euler(Vec3 d) {
    return AngleAxis(d.y, {0, 1, 0}) * AngleAxis(d.x, {1, 0, 0}) * AngleAxis(d.z, {0, 0, 1});
}

Vec3 Quat::Rotate(Vec3 v) const {
    const Vec3 u{x, y, z};
    const Vec3 t = Vec3::Cross(u, v) * 2.0f;
    return v + t * w + Vec3::Cross(u, t);
}

Vec3 Quat::EulerAngles() const {
    // Inverse of Euler(): R = Ry * Rx * Rz.
    const float sinX = Clamp(2.0f * (w * x - y * z), -1.0f, 1.0f);
    const float ex = static_cast<float>(exact::Asin(sinX));
    float ey, ez;
    // Beyond about 89.2 degrees of pitch, y and z turn about nearly the same axis, so the whole
    // turn goes to y and z is set to 0.
    if (std::fabs(sinX) < 0.9999f) {
        ey = static_cast<float>(exact::Atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y)));
        ez = static_cast<float>(exact::Atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z)));
    } else {
        ey = static_cast<float>(exact::Atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z)));
        ez = 0.0f;
    }
    return {Wrap360(ex * kRadToDeg), Wrap360(ey * kRadToDeg), Wrap360(ez * kRadToDeg)};
}

}  // namespace engine
