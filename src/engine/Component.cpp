/*
 * Gives components short calls to their object, scene, tasks and timers, and holds almost no logic
 * itself. Nearly everything is passed on to the scene that owns the component's object, with the
 * component as the owner of its tasks and timers, so they can be stopped together. These calls
 * need the component to be added to an object first.
 */
#include "engine/Component.h"

#include "engine/Assert.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"

#include <string>

namespace engine {

Transform& Component::transform() const {
    BRELLOW_ASSERT(gameObject_, "a component reaches its object only once added to one");
    return gameObject_->transform();
}
Scene& Component::scene() const {
    BRELLOW_ASSERT(gameObject_, "a component reaches its scene only once added to an object");
    return gameObject_->scene();
}
const FrameTime& Component::Time() const { return gameObject_->scene().time(); }
const Input& Component::GetInput() const { return gameObject_->scene().input(); }

void Component::SetEnabled(bool enabled) { scene().SetComponentEnabled(*this, enabled); }

// The component's own flag is not enough: an inactive object, or an inactive parent above it, also
// makes this false.
bool Component::isActiveAndEnabled() const { return enabled_ && !destroyed_ && gameObject_->activeInHierarchy(); }

TaskHandle Component::StartTask(Task task) {
    // The component's enabled flag is not asked, so a disabled component on an active object can
    // still start tasks. When refused, the task is dropped unrun and the caller gets an empty
    // handle.
    if (destroyed_ || !gameObject_->activeInHierarchy()) {
        Log::Warning("a task cannot start on inactive object \"" + gameObject_->name() + "\"");
        return {};
    }
    return scene().tasks().Start(this, std::move(task));
}

void Component::StopTask(TaskHandle& handle) { scene().tasks().Stop(handle); }
void Component::StopAllTasks() { scene().tasks().StopAll(this); }
bool Component::IsTaskRunning(const TaskHandle& handle) const { return scene().tasks().IsRunning(handle); }

void Component::InvokeRepeating(std::string_view name, float firstDelay, float period, std::function<void()> callback) {
    // A timer added now would belong to a component about to go away. An inactive object is no
    // obstacle here, unlike for tasks.
    if (destroyed_) return;
    scene().timers().Add(this, name, scene().time().time, firstDelay, period, std::move(callback));
}

void Component::Invoke(std::string_view name, float delay, std::function<void()> callback) {
    // The infinite period is what makes the timer fire once; CancelInvoke and IsInvoking find it
    // by name like a repeating one.
    InvokeRepeating(name, delay, Timers::kInfinity, std::move(callback));
}

// Without a name, every timer of this component is cancelled, single and repeating alike.
void Component::CancelInvoke() { scene().timers().Cancel(this); }
void Component::CancelInvoke(std::string_view name) { scene().timers().Cancel(this, name); }
bool Component::IsInvoking(std::string_view name) const { return scene().timers().IsScheduled(this, name); }

void Component::DestroyObject() { scene().Destroy(*gameObject_); }

}  // namespace engine
