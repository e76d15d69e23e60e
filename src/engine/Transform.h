// Position, rotation and scale of a scene object relative to its parent.
#pragma once

#include "engine/Math.h"

namespace engine {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    Vec3 localPosition;
    Quat localRotation;
    Vec3 localScale{1, 1, 1};

    [[nodiscard]] Vec3 position() const;
    void SetPosition(Vec3 world);
    [[nodiscard]] Quat rotation() const;
    void SetRotation(Quat world);
    [[nodiscard]] Vec3 lossyScale() const;

    void SetLocalEulerAngles(Vec3 degrees) { localRotation = Quat::Euler(degrees); }
    [[nodiscard]] Vec3 localEulerAngles() const { return localRotation.EulerAngles(); }
    /// Turns about `axis` (world space) through `point` by `degrees`.
    void RotateAround(Vec3 point, Vec3 axis, float degrees);
    /// Turns about its own axis by `degrees` (relative to the present rotation).
    void RotateLocal(Vec3 axis, float degrees);

    /// Point of this object's local space in world space.
    [[nodiscard]] Vec3 TransformPoint(Vec3 local) const;
    [[nodiscard]] Vec3 InverseTransformPoint(Vec3 world) const;

private:
    [[nodiscard]] const Transform* Parent() const;
    GameObject& owner_;
};

}  // namespace engine
