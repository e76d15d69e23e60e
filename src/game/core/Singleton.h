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

    // The instance is never replaced on destruction; clearing it only at
    // teardown keeps a dead pointer from being reachable after a quit.
    void OnDestroy() override {
        if (Instance == static_cast<T*>(this)) Instance = nullptr;
    }
};

template <typename T>
T* Singleton<T>::Instance = nullptr;

}  // namespace brellow
