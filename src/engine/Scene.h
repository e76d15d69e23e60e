// The scene: owns every object, runs the frame.
//
// Frame order (RunFrame, read top to bottom):
//   1. input      the back end has fed this frame's events into input();
//                 early updates take what is theirs before the clock moves
//   2. fixed      0..n fixed steps from an accumulator; inside a step the
//                 frame time reads the fixed step; trigger volumes after each
//   3. update     per-frame updates
//   4. tasks      repeating timers that are due, then timed tasks whose wait is over
//   5. late       late updates
//   6. render     the frame observer draws
//   7. end        deferred destroys, input edges cleared
// Start runs for new components before the fixed steps, after each fixed
// step and before the updates, so no component updates before its Start.
#pragma once

#include "engine/FrameTime.h"
#include "engine/Math.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Services.h"
#include "engine/TaskScheduler.h"
#include "engine/Timers.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <array>
#include <vector>

namespace engine {

class TriggerVolume;

/// Told once per frame, after the late updates, to draw the scene.
class FrameObserver {
public:
    virtual ~FrameObserver() = default;
    virtual void OnRender(const class Scene& scene) = 0;
    /// Draw calls the last OnRender made; -1 when the observer does not draw.
    [[nodiscard]] virtual int DrawCallsLastFrame() const { return -1; }
};

class Scene {
public:
    explicit Scene(Services services = {});
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    /// Creates an active object, child of `parent` (or a root). Pointers to
    /// objects stay valid until the end of the frame in which they are destroyed.
    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    /// Root object by name, or an object by a '/'-separated path from a root.
    [[nodiscard]] GameObject* Find(std::string_view path) const;
    /// Queues the object and its children for destruction at the end of the frame.
    void Destroy(GameObject& object);

    /// While a build scope is alive, components added anywhere wait; when the
    /// outermost scope ends they get Awake and OnEnable in the order added,
    /// after the builder has set every reference (like designer-set fields).
    class BuildScope {
    public:
        explicit BuildScope(Scene& scene);
        ~BuildScope();
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;

    private:
        Scene& scene_;
        std::size_t first_;  // pending components queued before this scope
    };

    /// A template: builds an object (and its children) under `parent`.
    using Prefab = std::function<GameObject&(Scene&, GameObject* parent)>;
    /// Builds the template inside a build scope and returns its root.
    GameObject& Instantiate(const Prefab& prefab, GameObject* parent = nullptr);

    /// Runs one frame of `deltaSeconds` (clamped to the maximum frame time).
    void RunFrame(double deltaSeconds);

    void Pause();
    void Resume();
    /// Tells every component the app quits, then tears the scene down.
    void Quit();
    [[nodiscard]] bool paused() const { return paused_; }

    [[nodiscard]] const FrameTime& time() const { return time_; }
    /// Fixed steps the last frame ran, and the steps a frame of `deltaSeconds` would run now.
    [[nodiscard]] int fixedStepsLastFrame() const { return fixedStepsLastFrame_; }
    [[nodiscard]] int FixedStepsFor(double deltaSeconds) const;
    /// Seconds the fixed clock is behind the frame clock, below one fixed step:
    /// with the frames to come, it decides which of them run fixed steps.
    [[nodiscard]] double fixedAccumulator() const { return fixedAccumulator_; }
    [[nodiscard]] Input& input() { return input_; }
    [[nodiscard]] const Input& input() const { return input_; }
    [[nodiscard]] TaskScheduler& tasks() { return tasks_; }
    [[nodiscard]] Timers& timers() { return timers_; }
    [[nodiscard]] const Services& services() const { return services_; }
    void SetFrameObserver(FrameObserver* observer) { observer_ = observer; }
    [[nodiscard]] FrameObserver* frameObserver() const { return observer_; }
    /// Replaces the event recorder (null: none); a tool that listens in passes the events on.
    void SetRecorder(EventRecorder* recorder) { services_.recorder = recorder; }
    [[nodiscard]] EventRecorder* recorder() const { return services_.recorder; }
    /// The UI's surface in reference pixels: the 1080 x 1920 portrait canvas,
    /// widened or heightened to the window's shape (the back end sets it on
    /// every resize; headless runs keep the portrait one). Elements anchored
    /// to an edge keep their distance to it.
    [[nodiscard]] Vec2 canvasSize() const { return canvasSize_; }
    void SetCanvasSize(Vec2 size) { canvasSize_ = size; }

    /// Records an event when a recorder is installed (the headless --trace).
    void Record(std::string_view kind, std::string_view name) const;
    void Record(std::string_view kind, std::string_view name, double value) const;
    void RecordSound(std::string_view clip, std::string_view channel, float pitch, float volume) const;

    /// The object whose activity gates every on-screen button (null: none gates).
    void SetEventSystem(GameObject* eventSystem) { eventSystem_ = eventSystem; }
    [[nodiscard]] GameObject* eventSystem() const { return eventSystem_; }
    [[nodiscard]] bool ButtonsRespond() const { return !eventSystem_ || eventSystem_->activeInHierarchy(); }

    [[nodiscard]] const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

private:
    friend class GameObject;
    friend class Component;
    friend class TriggerVolume;

    void OnComponentAdded(Component& component);
    void OnHierarchyActiveChanged(GameObject& root, bool active);
    void SetComponentEnabled(Component& component, bool enabled);
    void Awaken(Component& component);
    void NotifyEnable(Component& component);
    void NotifyDisable(Component& component);
    void RunPendingStarts();
    void ReleaseBuildScope(std::size_t first);
    void ProcessDestroys();
    void DestroyNow(GameObject& object);
    static void MarkDestroyed(GameObject& object);

    /// Calls `call` on each component of `pass` that is enabled and (with
    /// `started` true) started, in creation order, and drops from the pass
    /// those whose call was the base's empty one.
    template <typename Call>
    void RunPass(Component::UpdatePass pass, bool started, Call call);

    void AddTrigger(TriggerVolume& trigger);
    void RemoveTrigger(TriggerVolume& trigger);
    void StepTriggers();

    Services services_;
    FrameTime time_;
    double frameClock_ = 0.0;
    double fixedAccumulator_ = 0.0;
    int fixedStepsLastFrame_ = 0;
    Input input_;
    TaskScheduler tasks_;
    Timers timers_;
    FrameObserver* observer_ = nullptr;
    Vec2 canvasSize_{1080, 1920};
    GameObject* eventSystem_ = nullptr;
    bool paused_ = false;
    bool inFrame_ = false;

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> components_;  // creation order: the update order
    std::array<std::vector<Component*>, Component::kUpdatePassCount> passes_;  // each in creation order
    std::vector<Component*> pendingAwake_;
    std::vector<Component*> pendingStart_;
    std::vector<GameObject*> destroyQueue_;
    int buildDepth_ = 0;

    std::vector<TriggerVolume*> triggers_;
    std::vector<std::pair<TriggerVolume*, TriggerVolume*>> contacts_;
};

}  // namespace engine
