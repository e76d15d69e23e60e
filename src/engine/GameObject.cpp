/*
 * Keeps the parent and child links, the active flag and the component list of a scene object, and
 * tells the Scene when its effective activity changes. An object counts as active only while its
 * own flag and those of all its ancestors are set. Parent and child pointers own nothing and are
 * changed together in SetParentInternal, while components are owned.
 */
#include "engine/GameObject.h"

#include "engine/Scene.h"

#include <algorithm>

namespace engine {

GameObject::GameObject(Scene& scene, std::string name) : scene_(scene), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_) {
        if (!o->activeSelf_) return false;
    }
    return true;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active || destroyed_) return;
    // Under an inactive parent only the flag changes: the object was and stays inactive in the
    // hierarchy, so the Scene is not called.
    const bool parentActive = !parent_ || parent_->activeInHierarchy();
    activeSelf_ = active;
    if (parentActive) scene_.OnHierarchyActiveChanged(*this, active);
}

GameObject* GameObject::Find(std::string_view path) const {
    const std::size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (GameObject* child : children_) {
        if (child->name_ != head || child->destroyed_) continue;
        if (slash == std::string_view::npos) return child;
        // A failed branch does not end the search: with two children named A, "A/B" tries the
        // second when the first has no B.
        if (GameObject* found = child->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
    if (parent == parent_ || destroyed_) return;
    for (const GameObject* p = parent; p; p = p->parent_) {
        if (p == this) return;  // would make a cycle
    }
    const bool wasActive = activeInHierarchy();
    // The world pose is read before the link changes, because afterwards it would be worked out
    // under the new parent.
    const Vec3 position = transform_.position();
    const Quat rotation = transform_.rotation();
    const Vec3 scale = transform_.lossyScale();
    SetParentInternal(parent);
    if (worldPositionStays) {
        transform_.SetPosition(position);
        transform_.SetRotation(rotation);
        const Vec3 parentScale = parent_ ? parent_->transform_.lossyScale() : Vec3{1, 1, 1};
        // World scale 6 under a parent scale of 2 gives local scale 3; a zero parent axis keeps
        // the world figure rather than dividing by zero.
        transform_.localScale = {parentScale.x != 0 ? scale.x / parentScale.x : scale.x,
                                 parentScale.y != 0 ? scale.y / parentScale.y : scale.y,
                                 parentScale.z != 0 ? scale.z / parentScale.z : scale.z};
    }
    const bool isActive = activeInHierarchy();
    if (isActive != wasActive && activeSelf_) scene_.OnHierarchyActiveChanged(*this, isActive);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    component->gameObject_ = this;
    Component* raw = component.get();
    components_.push_back(std::move(component));
    // The back pointer and the list entry are set first, since this call may already run the
    // component's Awake.
    scene_.OnComponentAdded(*raw);
}

void GameObject::SetParentInternal(GameObject* parent) {
    if (parent_) std::erase(parent_->children_, this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
}

}  // namespace engine
