// Base of every behaviour on a scene object.
//
// Lifecycle, in the order the engine calls it:
//   Awake       once, when the component first exists on an active object
//   OnEnable    each time it becomes active and enabled (right after Awake)
//   EarlyUpdate while active and enabled, first in each frame (even before Start)
//   Start       once, before its first fixed step or frame update
//   FixedUpdate / Update / LateUpdate   while active and enabled (after Start)
//   OnDisable   each time it stops being active and enabled
//   OnDestroy   once, at the end of the frame in which it was destroyed
// OnApplicationPause(true/false) and OnApplicationQuit reach every awake
// component, enabled or not. Deactivating the object stops its tasks;
// disabling the component alone does not (timers keep running in both
// cases until the component is destroyed).
#pragma once

#include <cstdint>

#include "engine/Task.h"

#include <functional>
#include <string>
#include <string_view>

namespace engine {

class GameObject;
class Scene;
class Transform;
struct FrameTime;
class Input;

class Component {
public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    [[nodiscard]] GameObject& gameObject() const { return *gameObject_; }
    [[nodiscard]] Transform& transform() const;
    [[nodiscard]] Scene& scene() const;

    [[nodiscard]] bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    /// True when the component is enabled and its object active in the hierarchy.
    [[nodiscard]] bool isActiveAndEnabled() const;

    /// Runs `task` at once up to its first wait and returns its one owning handle.
    /// On an inactive object nothing runs and the handle is empty.
    TaskHandle StartTask(Task task);
    /// Ends the task; harmless for an empty handle or an ended task.
    void StopTask(TaskHandle& handle);
    /// Ends every task of this component (also the one calling, at its next wait).
    void StopAllTasks();
    [[nodiscard]] bool IsTaskRunning(const TaskHandle& handle) const;

    /// Calls `callback` after `firstDelay` seconds, then every `period` seconds;
    /// an infinite (or non-positive) period calls it once. `name` is for cancelling.
    void InvokeRepeating(std::string_view name, float firstDelay, float period, std::function<void()> callback);
    void Invoke(std::string_view name, float delay, std::function<void()> callback);
    void CancelInvoke();
    void CancelInvoke(std::string_view name);
    [[nodiscard]] bool IsInvoking(std::string_view name) const;

    /// Queues this component's object for destruction at the end of the frame.
    void DestroyObject();

protected:
    [[nodiscard]] const FrameTime& Time() const;
    [[nodiscard]] const Input& GetInput() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    /// First in the frame, before its clock moves and before any Start: for
    /// what takes the frame's input ahead of the game (the platform's views
    /// over it) and clocks that run beside the game. `frameSeconds` is the
    /// frame's length as the scene counts it (clamped).
    virtual void EarlyUpdate(double /*frameSeconds*/) { MarkPassUnused(kEarlyUpdatePass); }
    virtual void FixedUpdate() { MarkPassUnused(kFixedUpdatePass); }
    virtual void Update() { MarkPassUnused(kUpdatePass); }
    virtual void LateUpdate() { MarkPassUnused(kLateUpdatePass); }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
    /// `other` entered a trigger volume of this object (or this object entered other's).
    virtual void OnTriggerEnter(GameObject& /*other*/) {}

private:
    friend class GameObject;
    friend class Scene;
    friend class TriggerVolume;

    // The frame's update passes. The base versions above are empty: once one
    // has run, the scene leaves the component out of that pass, so a frame
    // walks only the components that do something in it.
    enum UpdatePass : std::uint8_t { kEarlyUpdatePass, kFixedUpdatePass, kUpdatePass, kLateUpdatePass, kUpdatePassCount };
    void MarkPassUnused(UpdatePass pass) { unusedPasses_ |= static_cast<std::uint8_t>(1u << pass); }
    [[nodiscard]] bool PassUnused(UpdatePass pass) const { return (unusedPasses_ >> pass) & 1u; }

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awake_ = false;
    bool started_ = false;
    bool enableNotified_ = false;  // OnEnable delivered without its OnDisable yet
    bool destroyed_ = false;
    std::uint8_t unusedPasses_ = 0;
};

}  // namespace engine
