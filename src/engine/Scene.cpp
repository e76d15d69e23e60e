#include "engine/Scene.h"

#include "engine/Assert.h"

#include "engine/Log.h"
#include "engine/TriggerVolume.h"

#include <algorithm>

namespace engine {

Scene::Scene(Services services) : services_(services), tasks_(time_) {
    objects_.reserve(256);
    components_.reserve(512);
    for (std::vector<Component*>& pass : passes_) pass.reserve(512);
    pendingAwake_.reserve(512);
    pendingStart_.reserve(512);
    destroyQueue_.reserve(64);
    triggers_.reserve(64);
    contacts_.reserve(64);
}

Scene::~Scene() {
    // Tasks may hold pointers into components: end them before the objects go.
    for (Component* c : components_) tasks_.StopAll(c);
}

GameObject& Scene::CreateObject(std::string name, GameObject* parent) {
    BRELLOW_ASSERT(!parent || &parent->scene() == this, "a parent belongs to the scene its children are made in");
    BRELLOW_ASSERT(!parent || !parent->destroyed(), "no child is made under an object being destroyed");
    objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    GameObject& object = *objects_.back();
    if (parent) object.SetParentInternal(parent);
    return object;
}

GameObject* Scene::Find(std::string_view path) const {
    const std::size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (const auto& object : objects_) {
        if (object->parent() || object->destroyed() || object->name() != head) continue;
        if (slash == std::string_view::npos) return object.get();
        if (GameObject* found = object->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

Scene::BuildScope::BuildScope(Scene& scene) : scene_(scene), first_(scene.pendingAwake_.size()) { ++scene_.buildDepth_; }
Scene::BuildScope::~BuildScope() { scene_.ReleaseBuildScope(first_); }

void Scene::ReleaseBuildScope(std::size_t first) {
    BRELLOW_ASSERT(buildDepth_ > 0, "a build scope ends once");
    if (--buildDepth_ > 0) return;
    // Awake may add components (they queue behind); walk by index. A scope
    // opened by an Awake (a prefab instantiated there) wakes only its own
    // components, from `first`; the rest wait for the loop that called it.
    for (std::size_t i = first; i < pendingAwake_.size(); ++i) {
        Component& c = *pendingAwake_[i];
        if (!c.destroyed_ && !c.awake_ && c.gameObject().activeInHierarchy()) Awaken(c);
    }
    pendingAwake_.resize(first);
}

GameObject& Scene::Instantiate(const Prefab& prefab, GameObject* parent) {
    BuildScope scope(*this);
    return prefab(*this, parent);
}

void Scene::OnComponentAdded(Component& component) {
    components_.push_back(&component);
    for (std::vector<Component*>& pass : passes_) pass.push_back(&component);
    if (buildDepth_ > 0) {
        pendingAwake_.push_back(&component);
    } else if (component.gameObject().activeInHierarchy()) {
        Awaken(component);
    }
}

void Scene::Awaken(Component& c) {
    c.awake_ = true;
    c.Awake();
    if (c.enabled_ && !c.destroyed_ && c.gameObject().activeInHierarchy()) NotifyEnable(c);
}

void Scene::NotifyEnable(Component& c) {
    c.enableNotified_ = true;
    c.OnEnable();
    if (!c.started_) pendingStart_.push_back(&c);
}

void Scene::NotifyDisable(Component& c) {
    c.enableNotified_ = false;
    c.OnDisable();
}

void Scene::SetComponentEnabled(Component& c, bool enabled) {
    if (c.enabled_ == enabled) return;
    c.enabled_ = enabled;
    if (!c.awake_ || c.destroyed_ || !c.gameObject().activeInHierarchy()) return;
    if (enabled && !c.enableNotified_) NotifyEnable(c);
    if (!enabled && c.enableNotified_) NotifyDisable(c);
}

void Scene::OnHierarchyActiveChanged(GameObject& root, bool active) {
    // Children whose own flag is off stay as they were.
    for (std::size_t i = 0; i < root.components_.size(); ++i) {
        Component& c = *root.components_[i];
        if (c.destroyed_) continue;
        if (active) {
            if (!c.awake_) {
                // Inside a build scope it wakes with the others when the scope ends.
                if (buildDepth_ == 0) Awaken(c);
                else pendingAwake_.push_back(&c);
            } else if (c.enabled_ && !c.enableNotified_) {
                NotifyEnable(c);
            }
        } else {
            if (c.enableNotified_) NotifyDisable(c);
            tasks_.StopAll(&c);
        }
    }
    for (std::size_t i = 0; i < root.children_.size(); ++i) {
        GameObject& child = *root.children_[i];
        if (child.activeSelf_) OnHierarchyActiveChanged(child, active);
    }
}

void Scene::RunPendingStarts() {
    // Start may create components that queue behind: walk by index.
    for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
        Component& c = *pendingStart_[i];
        if (c.started_ || c.destroyed_ || !c.isActiveAndEnabled()) continue;
        c.started_ = true;
        c.Start();
    }
    pendingStart_.clear();
}

template <typename Call>
void Scene::RunPass(Component::UpdatePass pass, bool started, Call call) {
    // Components added during the pass are appended (and wait for their
    // Start); the kept ones close up behind the walk, which never passes them.
    std::vector<Component*>& list = passes_[pass];
    std::size_t kept = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        Component* c = list[i];
        if ((c->started_ || !started) && !c->destroyed_ && c->enableNotified_) call(*c);
        if (!c->PassUnused(pass)) list[kept++] = c;
    }
    list.resize(kept);
}

void Scene::RunFrame(double deltaSeconds) {
    BRELLOW_ASSERT(buildDepth_ == 0, "no frame runs while a build scope is open (references are still being set)");
    BRELLOW_ASSERT(!inFrame_, "a frame does not run inside another");
    inFrame_ = true;
    // 1. Input: the back end has fed this frame's events; the early updates
    // (the views over the game) take theirs before anything else reads them.
    const double delta = std::clamp(deltaSeconds, 0.0, static_cast<double>(time_.maximumDeltaTime));
    RunPass(Component::kEarlyUpdatePass, false, [delta](Component& c) { c.EarlyUpdate(delta); });
    ++time_.frameCount;
    frameClock_ += delta;
    // Start (and any wait or timer it begins) reads this frame's clock.
    time_.deltaTime = static_cast<float>(delta);
    time_.time = frameClock_;
    RunPendingStarts();

    // 2. Fixed steps: the fixed clock catches up with the frame clock.
    fixedAccumulator_ += delta;
    fixedStepsLastFrame_ = 0;
    while (fixedAccumulator_ + 1e-9 >= time_.fixedDeltaTime) {
        ++fixedStepsLastFrame_;
        fixedAccumulator_ -= time_.fixedDeltaTime;
        time_.fixedTime += time_.fixedDeltaTime;
        time_.inFixedStep = true;
        time_.deltaTime = time_.fixedDeltaTime;
        time_.time = time_.fixedTime;
        RunPass(Component::kFixedUpdatePass, true, [](Component& c) { c.FixedUpdate(); });
        StepTriggers();
        time_.inFixedStep = false;
        time_.deltaTime = static_cast<float>(delta);
        time_.time = frameClock_;
        RunPendingStarts();
    }

    // 3. Per-frame updates.
    RunPass(Component::kUpdatePass, true, [](Component& c) { c.Update(); });

    // 4. Timers, then timed tasks whose wait is over.
    timers_.RunDue(time_.time);
    tasks_.ResumeDue();

    // 5. Late updates.
    RunPass(Component::kLateUpdatePass, true, [](Component& c) { c.LateUpdate(); });

    // 6. Render.
    if (observer_) observer_->OnRender(*this);

    // 7. End of frame.
    ProcessDestroys();
    input_.EndFrame();
    inFrame_ = false;
}

int Scene::FixedStepsFor(double deltaSeconds) const {
    const double delta = std::clamp(deltaSeconds, 0.0, static_cast<double>(time_.maximumDeltaTime));
    // The same arithmetic as the frame loop, so the answer never differs from it.
    double accumulator = fixedAccumulator_ + delta;
    int steps = 0;
    while (accumulator + 1e-9 >= time_.fixedDeltaTime) {
        accumulator -= time_.fixedDeltaTime;
        ++steps;
    }
    return steps;
}

void Scene::Pause() {
    if (paused_) return;
    paused_ = true;
    for (std::size_t i = 0; i < components_.size(); ++i) {
        if (components_[i]->awake_ && !components_[i]->destroyed_) components_[i]->OnApplicationPause(true);
    }
}

void Scene::Resume() {
    if (!paused_) return;
    paused_ = false;
    input_.ReleaseAll();
    for (std::size_t i = 0; i < components_.size(); ++i) {
        if (components_[i]->awake_ && !components_[i]->destroyed_) components_[i]->OnApplicationPause(false);
    }
}

void Scene::Quit() {
    for (std::size_t i = 0; i < components_.size(); ++i) {
        if (components_[i]->awake_ && !components_[i]->destroyed_) components_[i]->OnApplicationQuit();
    }
    for (const auto& object : objects_) {
        if (!object->parent()) Destroy(*object);
    }
    ProcessDestroys();
}

void Scene::Destroy(GameObject& object) {
    BRELLOW_ASSERT(&object.scene() == this, "an object is destroyed by its own scene");
    if (object.destroyed_) return;
    destroyQueue_.push_back(&object);
    // Marked at once so that finds and further destroys ignore it this frame.
    MarkDestroyed(object);
}

void Scene::MarkDestroyed(GameObject& object) {
    // Recursion rather than a work list: destroying during a run allocates nothing.
    object.destroyed_ = true;
    for (GameObject* child : object.children_) MarkDestroyed(*child);
}

void Scene::DestroyNow(GameObject& object) {
    for (std::size_t i = 0; i < object.children_.size(); ++i) DestroyNow(*object.children_[i]);
    for (const auto& component : object.components_) {
        Component& c = *component;
        // A child queued before its parent has already gone.
        if (c.destroyed_) continue;
        if (c.enableNotified_) NotifyDisable(c);
        tasks_.StopAll(&c);
        timers_.Cancel(&c);
        if (c.awake_) c.OnDestroy();
        c.destroyed_ = true;
    }
}

void Scene::ProcessDestroys() {
    if (destroyQueue_.empty()) return;
    // OnDestroy may destroy more objects: walk by index.
    for (std::size_t i = 0; i < destroyQueue_.size(); ++i) DestroyNow(*destroyQueue_[i]);
    std::erase_if(components_, [](const Component* c) { return c->destroyed_; });
    for (std::vector<Component*>& pass : passes_) std::erase_if(pass, [](const Component* c) { return c->destroyed_; });
    std::erase_if(pendingStart_, [](const Component* c) { return c->destroyed_; });
    std::erase_if(pendingAwake_, [](const Component* c) { return c->destroyed_; });
    for (GameObject* root : destroyQueue_) {
        if (root->parent_ && !root->parent_->destroyed_) root->SetParentInternal(nullptr);
    }
    destroyQueue_.clear();
    if (eventSystem_ && eventSystem_->destroyed_) eventSystem_ = nullptr;
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return o->destroyed_; });
}

void Scene::Record(std::string_view kind, std::string_view name) const {
    if (services_.recorder) services_.recorder->Record(kind, name);
}

void Scene::Record(std::string_view kind, std::string_view name, double value) const {
    if (services_.recorder) services_.recorder->Record(kind, name, value);
}

void Scene::RecordSound(std::string_view clip, std::string_view channel, float pitch, float volume) const {
    if (services_.recorder) services_.recorder->RecordSound(clip, channel, pitch, volume);
}

void Scene::AddTrigger(TriggerVolume& trigger) {
    if (std::find(triggers_.begin(), triggers_.end(), &trigger) == triggers_.end()) triggers_.push_back(&trigger);
}

void Scene::RemoveTrigger(TriggerVolume& trigger) {
    std::erase(triggers_, &trigger);
    std::erase_if(contacts_, [&](const auto& pair) { return pair.first == &trigger || pair.second == &trigger; });
}

void Scene::StepTriggers() {
    for (std::size_t i = 0; i < triggers_.size(); ++i) {
        for (std::size_t j = i + 1; j < triggers_.size(); ++j) {
            TriggerVolume* a = triggers_[i];
            TriggerVolume* b = triggers_[j];
            if (&a->gameObject() == &b->gameObject()) continue;
            const auto contact = std::find_if(contacts_.begin(), contacts_.end(), [&](const auto& pair) {
                return (pair.first == a && pair.second == b) || (pair.first == b && pair.second == a);
            });
            const bool touching = a->Overlaps(*b);
            if (touching && contact == contacts_.end()) {
                contacts_.emplace_back(a, b);
                TriggerVolume::SendEnter(*a, *b);
            } else if (!touching && contact != contacts_.end()) {
                contacts_.erase(contact);
            }
        }
    }
}

}  // namespace engine
