/*
 * Derives world position, rotation and scale from the local values by walking up the parents on
 * each call. Nothing is cached, so a change to a parent shows at once in its children. The setters
 * go the other way and store the local value.
 */
#include "engine/Transform.h"

#include "engine/GameObject.h"

namespace engine {

const Transform* Transform::Parent() const {
    const GameObject* parent = owner_.parent();
    return parent ? &parent->transform() : nullptr;
}

Vec3 Transform::TransformPoint(Vec3 local) const {
    // Scale, then rotation, then translation: unrotated at (5,0,0) with scale 2, the local point
    // (1,0,0) becomes (7,0,0). InverseTransformPoint undoes these in reverse order.
    return rotation().Rotate(Vec3::Scale(lossyScale(), local)) + position();
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    const Vec3 scale = lossyScale();
    const Vec3 unrotated = rotation().Inverse().Rotate(world - position());
    // An axis scaled to zero cannot be undone; its coordinate becomes 0 instead of a division by
    // zero.
    return {scale.x != 0 ? unrotated.x / scale.x : 0, scale.y != 0 ? unrotated.y / scale.y : 0,
            scale.z != 0 ? unrotated.z / scale.z : 0};
}

Vec3 Transform::position() const {
    const Transform* parent = Parent();
    return parent ? parent->TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(Vec3 world) {
    const Transform* parent = Parent();
    localPosition = parent ? parent->InverseTransformPoint(world) : world;
}

Quat Transform::rotation() const {
    const Transform* parent = Parent();
    return parent ? parent->rotation() * localRotation : localRotation;
}

void Transform::SetRotation(Quat world) {
    const Transform* parent = Parent();
    localRotation = parent ? parent->rotation().Inverse() * world : world;
}

Vec3 Transform::lossyScale() const {
    const Transform* parent = Parent();
    return parent ? Vec3::Scale(parent->lossyScale(), localScale) : localScale;
}

void Transform::RotateAround(Vec3 point, Vec3 axis, float degrees) {
    const Quat turn = Quat::AngleAxis(degrees, axis);
    SetPosition(point + turn.Rotate(position() - point));
    // On the left the turn acts about a world axis; RotateLocal multiplies on the right for the
    // object's own axis.
    SetRotation(turn * rotation());
}

void Transform::RotateLocal(Vec3 axis, float degrees) {
    localRotation = localRotation * Quat::AngleAxis(degrees, axis);
}

}  // namespace engine
