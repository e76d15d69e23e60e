// A named scene object: active flag, parent and children, transform and the
// components it owns. Created and destroyed only through its Scene.
#pragma once

#include "engine/Component.h"
#include "engine/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class Scene;

class GameObject {
public:
    GameObject(Scene& scene, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    [[nodiscard]] const std::string& name() const { return name_; }
    [[nodiscard]] Scene& scene() const { return scene_; }
    [[nodiscard]] Transform& transform() { return transform_; }
    [[nodiscard]] const Transform& transform() const { return transform_; }

    [[nodiscard]] bool activeSelf() const { return activeSelf_; }
    [[nodiscard]] bool activeInHierarchy() const;
    /// Activating runs Awake (first time) and OnEnable down the hierarchy;
    /// deactivating runs OnDisable and stops the tasks of the components below.
    void SetActive(bool active);

    [[nodiscard]] GameObject* parent() const { return parent_; }
    /// Moves the object under `parent` (null: a root). With `worldPositionStays`
    /// it keeps its place, turn and size in the world; otherwise its local
    /// values stay and it moves with the new parent. Activation follows the
    /// new parent.
    void SetParent(GameObject* parent, bool worldPositionStays = true);
    [[nodiscard]] const std::vector<GameObject*>& children() const { return children_; }
    /// Child by name, or by a path of names separated by '/'; null when absent.
    [[nodiscard]] GameObject* Find(std::string_view path) const;

    /// Adds a component; on an active object outside a build scope its Awake
    /// and OnEnable run before this returns. The object owns it.
    template <typename T, typename... Args>
    T& AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        Attach(std::move(component));
        return ref;
    }

    /// First component of type T (or derived), or null.
    template <typename T>
    [[nodiscard]] T* GetComponent() const {
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        }
        return nullptr;
    }

    /// First component of type T on this object or below it, depth first.
    template <typename T>
    [[nodiscard]] T* GetComponentInChildren() const {
        if (T* t = GetComponent<T>()) return t;
        for (const GameObject* child : children_) {
            if (T* t = child->GetComponentInChildren<T>()) return t;
        }
        return nullptr;
    }

    [[nodiscard]] const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    [[nodiscard]] bool destroyed() const { return destroyed_; }

private:
    friend class Scene;

    void Attach(std::unique_ptr<Component> component);
    void SetParentInternal(GameObject* parent);

    Scene& scene_;
    std::string name_;
    Transform transform_;
    bool activeSelf_ = true;
    bool destroyed_ = false;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine
