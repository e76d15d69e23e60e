// Repeating timers of a scene (InvokeRepeating / CancelInvoke of components).
// Due timers run in the frame's task pass, before the timed tasks.
#pragma once

#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Component;

class Timers {
public:
    Timers() {
        entries_.reserve(64);
        added_.reserve(16);
    }

    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    /// Calls `callback` at `now + firstDelay`, then every `period` seconds;
    /// an infinite or non-positive period calls it once.
    void Add(Component* owner, std::string_view name, double now, float firstDelay, float period, std::function<void()> callback);
    void Cancel(const Component* owner);
    void Cancel(const Component* owner, std::string_view name);
    [[nodiscard]] bool IsScheduled(const Component* owner, std::string_view name) const;
    /// Runs every timer due at `now`, in the order they were added.
    void RunDue(double now);

private:
    struct Entry {
        Component* owner = nullptr;
        std::string name;
        double nextTime = 0.0;
        float period = 0.0f;
        bool repeating = false;
        bool cancelled = false;
        std::function<void()> callback;
    };
    std::vector<Entry> entries_;
    std::vector<Entry> added_;
    bool running_ = false;
};

}  // namespace engine
