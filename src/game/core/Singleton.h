// Base of the one-instance components: the last one created is `Instance`.
#pragma once

#include "engine/Component.h"

namespace brellow {

template <typename T>
class Singleton : public engine::Component {
public:
    /// The current instance, or null before the first one is created.
    static T* Instance;

protected:
    /// Derived components that need Awake call this first.
    void Awake() override { Instance = static_cast<T*>(this); }

    // Destroying the current instance empties the slot (a destroyed
    // component reads as absent), so no dead pointer is reachable; a
    // destroyed older instance leaves the newer one in place.
    void OnDestroy() override {
        if (Instance == static_cast<T*>(this)) Instance = nullptr;
    }
};

template <typename T>
T* Singleton<T>::Instance = nullptr;

}  // namespace brellow
