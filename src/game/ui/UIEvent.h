// A designer-wired event: listeners added by the scene, fired in order.
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace brellow {

class UIEvent {
public:
    void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
    void Invoke() const {
        // By index: a listener may add another.
        for (std::size_t i = 0; i < listeners_.size(); ++i) listeners_[i]();
    }

private:
    std::vector<std::function<void()>> listeners_;
};

}  // namespace brellow
