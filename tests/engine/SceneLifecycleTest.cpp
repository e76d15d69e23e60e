/*
 * Pins down when a scene calls a component's lifecycle methods: on creation, inside build scopes,
 * on activation and enabling, on destruction, pause and quit. Probe components write their calls
 * into a shared trace, and the tests compare it with the exact expected order. Tasks and timers
 * are run alongside to show when they stop with their owner. A last test covers moving an object
 * to another parent.
 */
#include "engine/Engine.h"

#include "SceneSteps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

namespace {

using engine::Component;
using engine::GameObject;
using engine::Scene;
using engine::Task;
using engine_test::RunFrames;
using engine_test::Trace;

/// Writes every lifecycle call it gets into a trace.
class Probe : public Component {
public:
    Probe(std::string name, Trace& trace) : name_(std::move(name)), trace_(trace) {}
    // Off by default, so frames that merely pass time do not fill the trace with updates.
    bool traceTicks = false;
    void Note(const std::string& what) { trace_.push_back(name_ + "." + what); }

protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { if (traceTicks) Note("FixedUpdate"); }
    void Update() override { if (traceTicks) Note("Update"); }
    void LateUpdate() override { if (traceTicks) Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }
    void OnApplicationQuit() override { Note("Quit"); }

private:
    std::string name_;
    Trace& trace_;
};

/// A designer-set reference, checked when Awake runs.
class Linked : public Component {
public:
    Component* peer = nullptr;
    bool peerSetAtAwake = false;

protected:
    void Awake() override { peerSetAtAwake = peer != nullptr; }
};

// Counts before it waits, so StartTask itself makes the first pass and each later frame adds one.
Task CountFrames(int* passes) {
    for (;;) {
        ++*passes;
        co_await engine::NextFrame();
    }
}

TEST(SceneLifecycle, CreationOutsideABuildScopeWakesAndEnablesAtOnceAndStartsBeforeTheFirstTick) {
    Scene scene;
    Trace trace;
    auto& probe = scene.CreateObject("a").AddComponent<Probe>("a", trace);
    // Start is missing on purpose: it waits for the next frame, while the other two have run by
    // the time AddComponent returns.
    EXPECT_EQ(trace, (Trace{"a.Awake", "a.OnEnable"}));

    trace.clear();
    probe.traceTicks = true;
    scene.RunFrame(0.02);  // exactly one fixed step
    EXPECT_EQ(trace, (Trace{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));

    trace.clear();
    scene.RunFrame(0.02);
    EXPECT_EQ(trace, (Trace{"a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

TEST(SceneLifecycle, BuildScopesWakeInOrderAddedWhenTheOutermostEnds) {
    Scene scene;
    Trace trace;
    GameObject& root = scene.CreateObject("root");
    Linked* linked = nullptr;
    {
        Scene::BuildScope outer(scene);
        root.AddComponent<Probe>("p", trace);
        {
            Scene::BuildScope inner(scene);
            scene.CreateObject("child", &root).AddComponent<Probe>("q", trace);
            // The component is reached through this pointer after the scope closes, so it must
            // keep its address when others are added.
            linked = &root.AddComponent<Linked>();
        }
        EXPECT_TRUE(trace.empty()) << "an inner scope is not the outermost";
        // This works because the outer scope still holds Awake back. Had the component woken when
        // added, it would have seen a null peer.
        linked->peer = root.GetComponent<Probe>();  // set after it was added, as a builder does
    }
    // Each component gets its Awake and OnEnable as a pair before the next one wakes, in the order
    // they were added across both scopes.
    EXPECT_EQ(trace, (Trace{"p.Awake", "p.OnEnable", "q.Awake", "q.OnEnable"}));
    EXPECT_TRUE(linked->peerSetAtAwake);
}

TEST(SceneLifecycle, InstantiateBuildsThePrefabBeforeWakingIt) {
    Scene scene;
    Linked* childLink = nullptr;
    // The child's link is added before the component it points to exists. Waking on each add would
    // run its Awake too early, so Instantiate has to hold waking back until the function returns.
    const Scene::Prefab prefab = [&](Scene& s, GameObject* parent) -> GameObject& {
        GameObject& root = s.CreateObject("bus", parent);
        GameObject& wheel = s.CreateObject("wheel", &root);
        childLink = &wheel.AddComponent<Linked>();
        childLink->peer = &root.AddComponent<Linked>();
        return root;
    };
    GameObject& bus = scene.Instantiate(prefab);
    EXPECT_EQ(&bus, scene.Find("bus"));
    EXPECT_EQ(scene.Find("bus/wheel")->GetComponent<Linked>(), childLink);
    EXPECT_TRUE(childLink->peerSetAtAwake);
}

/// Instantiates a prefab from its Awake, as a spawner does.
class Spawner : public Probe {
public:
    using Probe::Probe;
    // The base class keeps its own trace private, so the spawned probe gets its trace from here.
    // It must be set before Awake runs.
    Trace* spawnedTrace = nullptr;

protected:
    void Awake() override {
        Note("Awake");
        // Runs while the scene is still waking the components of the outer scope. The new object's
        // own components must be awake when this returns, so the spawner can use them.
        scene().Instantiate([this](Scene& s, GameObject*) -> GameObject& {
            GameObject& spawned = s.CreateObject("spawned");
            spawned.AddComponent<Probe>("d", *spawnedTrace);
            return spawned;
        });
        Note("Awake.end");
    }
};

TEST(SceneLifecycle, APrefabInstantiatedInAwakeWakesAtOnceWithoutWakingTheRestOfTheScope) {
    Scene scene;
    Trace trace;
    {
        Scene::BuildScope scope(scene);
        // The pointer is set after AddComponent returns, which is early enough because the open
        // scope delays Awake.
        scene.CreateObject("s").AddComponent<Spawner>("s", trace).spawnedTrace = &trace;
        scene.CreateObject("b").AddComponent<Probe>("b", trace);
    }
    // "d" wakes between the two notes of the spawner's Awake, while "b", which is waiting in the
    // same scope, keeps its turn after the spawner's OnEnable.
    EXPECT_EQ(trace, (Trace{"s.Awake", "d.Awake", "d.OnEnable", "s.Awake.end", "s.OnEnable", "b.Awake", "b.OnEnable"}));
}

TEST(SceneLifecycle, ComponentsOnInactiveObjectsWakeWhenFirstActivated) {
    Scene scene;
    Trace trace;
    GameObject& parent = scene.CreateObject("parent");
    // Switched off before anything is added below it, so the components there have never been
    // awake.
    parent.SetActive(false);
    GameObject& child = scene.CreateObject("child", &parent);
    child.AddComponent<Probe>("c", trace);
    GameObject& off = scene.CreateObject("off", &child);
    off.SetActive(false);
    off.AddComponent<Probe>("off", trace);
    RunFrames(scene, 2);
    EXPECT_TRUE(trace.empty());

    parent.SetActive(true);
    // Waking goes down the tree but stops at an object whose own flag is off, whatever its parents
    // say.
    EXPECT_EQ(trace, (Trace{"c.Awake", "c.OnEnable"})) << "a child whose own flag is off stays asleep";
    trace.clear();
    scene.RunFrame(engine_test::kFrame60);
    EXPECT_EQ(trace, (Trace{"c.Start"}));

    trace.clear();
    // Off and on again with no frame between: both calls are delivered at once instead of
    // cancelling out.
    parent.SetActive(false);
    parent.SetActive(true);
    scene.RunFrame(engine_test::kFrame60);
    EXPECT_EQ(trace, (Trace{"c.OnDisable", "c.OnEnable"})) << "Awake and Start run once";
}

TEST(SceneLifecycle, AnObjectActivatedInsideABuildScopeWakesWhenTheScopeEnds) {
    Scene scene;
    Trace trace;
    GameObject& screen = scene.CreateObject("screen");
    screen.SetActive(false);
    screen.AddComponent<Probe>("s", trace);
    {
        Scene::BuildScope scope(scene);
        // Activation normally wakes at once; here the open scope delays it just as it delays a
        // newly added component.
        screen.SetActive(true);
        EXPECT_TRUE(trace.empty());
    }
    EXPECT_EQ(trace, (Trace{"s.Awake", "s.OnEnable"}));
}

TEST(SceneLifecycle, DeactivatingStopsTasksBelowButDisablingAComponentDoesNot) {
    Scene scene;
    Trace trace;
    GameObject& parent = scene.CreateObject("parent");
    auto& probe = scene.CreateObject("child", &parent).AddComponent<Probe>("c", trace);
    int passes = 0;
    engine::TaskHandle task = probe.StartTask(CountFrames(&passes));
    RunFrames(scene, 2);
    // One pass on starting the task and one for each of the two frames.
    ASSERT_EQ(passes, 3);

    trace.clear();
    // Turned on so that an update reaching the disabled component would show in the trace.
    probe.traceTicks = true;
    probe.SetEnabled(false);
    RunFrames(scene, 2);
    // Three passes before and two more frames make five.
    EXPECT_EQ(passes, 5) << "a disabled component keeps its tasks";
    probe.SetEnabled(true);
    EXPECT_EQ(trace, (Trace{"c.OnDisable", "c.OnEnable"})) << "and gets no ticks while disabled";

    trace.clear();
    probe.traceTicks = false;
    parent.SetActive(false);
    EXPECT_EQ(trace, (Trace{"c.OnDisable"}));
    // Deactivating the parent is enough to end a task on its child, and it does so at once,
    // without waiting for a frame.
    EXPECT_FALSE(probe.IsTaskRunning(task));
    parent.SetActive(true);
    RunFrames(scene, 2);
    EXPECT_EQ(passes, 5) << "reactivating does not restart the task";
}

TEST(SceneLifecycle, EnableFlagChangesOnInactiveObjectsAreDeliveredOnActivation) {
    Scene scene;
    Trace trace;
    GameObject& object = scene.CreateObject("o");
    auto& probe = object.AddComponent<Probe>("p", trace);
    object.SetActive(false);
    trace.clear();
    // The object is inactive, so the component is already off in effect; the flag changes without
    // a call, and activating the object later has nothing to deliver.
    probe.SetEnabled(false);
    object.SetActive(true);
    EXPECT_TRUE(trace.empty());
    probe.SetEnabled(true);
    // A second call with the same value is no change and must not repeat OnEnable.
    probe.SetEnabled(true);
    EXPECT_EQ(trace, (Trace{"p.OnEnable"}));
}

/// Adds a probe to a new object from its Update in a chosen frame.
class AddsInUpdate : public Component {
public:
    Trace* trace = nullptr;
    std::int64_t frame = 0;
    Probe* added = nullptr;

protected:
    void Update() override {
        // The exact match allows one addition. The default of 0 matches no update, since the first
        // frame is already number 1 there.
        if (Time().frameCount != frame) return;
        added = &scene().CreateObject("late").AddComponent<Probe>("late", *trace);
        added->traceTicks = true;
    }
};

TEST(SceneLifecycle, AComponentAddedDuringUpdateStartsBeforeItsFirstTickNextFrame) {
    Scene scene;
    Trace trace;
    auto& adder = scene.CreateObject("adder").AddComponent<AddsInUpdate>();
    adder.trace = &trace;
    adder.frame = 2;
    RunFrames(scene, 2, 0.02);
    // Frame 2 is past its start-up work when the probe is added, so the probe wakes at once but
    // waits for frame 3 to start and tick.
    EXPECT_EQ(trace, (Trace{"late.Awake", "late.OnEnable"})) << "no late update in the frame it was added";
    trace.clear();
    scene.RunFrame(0.02);
    EXPECT_EQ(trace, (Trace{"late.Start", "late.FixedUpdate", "late.Update", "late.LateUpdate"}));
}

TEST(SceneLifecycle, ADisabledComponentStartsOnlyOnceEnabled) {
    Scene scene;
    Trace trace;
    Probe* probe = nullptr;
    {
        Scene::BuildScope scope(scene);
        probe = &scene.CreateObject("o").AddComponent<Probe>("p", trace);
        // Disabled while the scope still delays waking, so OnEnable is never sent for the scope's
        // end; Awake comes all the same, as it does not depend on the flag.
        probe->SetEnabled(false);
    }
    RunFrames(scene, 2);
    EXPECT_EQ(trace, (Trace{"p.Awake"}));
    probe->SetEnabled(true);
    scene.RunFrame(engine_test::kFrame60);
    EXPECT_EQ(trace, (Trace{"p.Awake", "p.OnEnable", "p.Start"}));
}

/// Destroys `victim` from its Update in a chosen frame.
class DestroysInUpdate : public Component {
public:
    GameObject* victim = nullptr;
    std::int64_t frame = 0;

protected:
    void Update() override {
        // Must match one frame only: the pointer is left dangling once the victim is gone.
        if (Time().frameCount == frame) scene().Destroy(*victim);
    }
};

/// Notes "render" into a trace.
class RenderNote : public engine::FrameObserver {
public:
    explicit RenderNote(Trace& trace) : trace_(trace) {}
    void OnRender(const Scene&) override { trace_.push_back("render"); }

private:
    Trace& trace_;
};

Task NoteAfterNextFrame(Probe* probe) {
    co_await engine::NextFrame();
    probe->Note("task");
}

TEST(SceneLifecycle, DestroyIsDeferredToTheEndOfTheFrameAndEndsTasksAndTimers) {
    Scene scene;
    Trace trace;
    RenderNote render(trace);
    scene.SetFrameObserver(&render);
    auto& killer = scene.CreateObject("killer").AddComponent<DestroysInUpdate>();
    GameObject& victim = scene.CreateObject("victim");
    auto& probe = victim.AddComponent<Probe>("v", trace);
    scene.CreateObject("wheel", &victim).AddComponent<Probe>("w", trace);
    killer.victim = &victim;
    killer.frame = 2;
    // Frame 1 takes care of the Starts, so the trace of frame 2 holds just ticks and destruction.
    scene.RunFrame(engine_test::kFrame60);

    int fired = 0;
    // Due 0.1 s from now, well after the victim's last frame, so it should never fire.
    probe.InvokeRepeating("tick", 0.1f, 0.1f, [&] { ++fired; });
    probe.StartTask(NoteAfterNextFrame(&probe));
    probe.traceTicks = true;
    trace.clear();
    scene.RunFrame(engine_test::kFrame60);
    EXPECT_EQ(scene.Find("victim"), nullptr);
    // The destroy is asked for in the killer's update, yet the victim's update, task and late
    // update still follow, and the frame is rendered. Then the child "w" goes before its parent
    // "v". The child writes no ticks because its traceTicks is off.
    EXPECT_EQ(trace, (Trace{"v.FixedUpdate", "v.Update", "v.task", "v.LateUpdate", "render", "w.OnDisable",
                            "w.OnDestroy", "v.OnDisable", "v.OnDestroy"}))
        << "the destroyed object still ticks in its last frame";

    trace.clear();
    // With no observer, frames write no "render", so an empty trace means nothing of the victim
    // ran.
    scene.SetFrameObserver(nullptr);
    // 12 frames are 0.2 s, long enough for the timer to have fired if it had outlived its owner.
    RunFrames(scene, 12);
    EXPECT_TRUE(trace.empty());
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(scene.objects().size(), 1u);
}

// Two waits give two places to stop: a task whose owner goes after one more frame writes the first
// note but not the second.
Task StopsAfterAFrame(Probe* probe) {
    co_await engine::NextFrame();
    probe->Note("task");
    co_await engine::NextFrame();
    probe->Note("task.after");
}

TEST(SceneLifecycle, DestroyEndsTasksStillWaitingAndTheirCodeNeverRuns) {
    Scene scene;
    Trace trace;
    GameObject& victim = scene.CreateObject("victim");
    auto& probe = victim.AddComponent<Probe>("v", trace);
    auto& keeper = scene.CreateObject("keeper").AddComponent<Probe>("k", trace);
    probe.StartTask(StopsAfterAFrame(&probe));
    engine::TaskHandle kept = keeper.StartTask(StopsAfterAFrame(&keeper));
    // Asked for between frames, so the next frame is the victim's last; its task resumes once
    // there and is then dropped at the second wait.
    scene.Destroy(victim);
    scene.RunFrame(engine_test::kFrame60);
    RunFrames(scene, 3);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "v.task"), 1) << "it still runs in its last frame";
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "v.task.after"), 0);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "k.task.after"), 1) << "other components keep theirs";
    // The keeper's task has run to its end by now, and a finished task no longer counts as
    // running.
    EXPECT_FALSE(keeper.IsTaskRunning(kept));
}

TEST(SceneLifecycle, DestroyingAChildAndThenItsParentDestroysEachOnce) {
    Scene scene;
    Trace trace;
    GameObject& parent = scene.CreateObject("parent");
    parent.AddComponent<Probe>("p", trace);
    GameObject& child = scene.CreateObject("child", &parent);
    child.AddComponent<Probe>("c", trace);
    scene.RunFrame(engine_test::kFrame60);
    trace.clear();
    scene.Destroy(child);
    scene.Destroy(parent);
    // Asking twice, or for an object whose child is already marked, must not queue it again.
    scene.Destroy(parent);
    scene.RunFrame(engine_test::kFrame60);
    // The child leaves on its own request and is not met again when its parent is taken down.
    EXPECT_EQ(trace, (Trace{"c.OnDisable", "c.OnDestroy", "p.OnDisable", "p.OnDestroy"}));
    EXPECT_TRUE(scene.objects().empty());
}

TEST(SceneLifecycle, PauseResumeAndQuitReachEveryAwakeComponent) {
    Scene scene;
    Trace trace;
    scene.CreateObject("a").AddComponent<Probe>("a", trace);
    // Awake already ran when the component was added, so disabling it now leaves it awake; "c"
    // below sits on an inactive object and never wakes.
    scene.CreateObject("b").AddComponent<Probe>("b", trace).SetEnabled(false);
    GameObject& asleep = scene.CreateObject("c");
    asleep.SetActive(false);
    asleep.AddComponent<Probe>("c", trace);
    scene.RunFrame(engine_test::kFrame60);
    trace.clear();

    scene.Pause();
    scene.Pause();
    EXPECT_TRUE(scene.paused());
    scene.Resume();
    scene.Resume();
    EXPECT_EQ(trace, (Trace{"a.Pause", "b.Pause", "a.Resume", "b.Resume"})) << "repeated calls notify once";

    trace.clear();
    scene.Quit();
    // Every awake component hears Quit before the first one is torn down. "b" gets no OnDisable
    // because it was already disabled, and "c", never awake, gets no calls at all.
    EXPECT_EQ(trace, (Trace{"a.Quit", "b.Quit", "a.OnDisable", "a.OnDestroy", "b.OnDestroy"}));
    EXPECT_TRUE(scene.objects().empty());
}

}  // namespace

namespace {

TEST(SetParent, KeepsWorldPlaceOrLocalValuesAndFollowsTheNewParentsActivity) {
    engine::Scene scene;
    engine::GameObject& bus = scene.CreateObject("bus");
    bus.transform().localPosition = {10, 0, 0};
    bus.transform().localScale = {2, 2, 2};
    engine::GameObject& camera = scene.CreateObject("camera");
    camera.transform().localPosition = {4, 3, -6};

    // Keeping the world place means new local values: (4 - 10) / 2 = -3 for x and a scale of 1 / 2
    // = 0.5 under a parent at 10 with scale 2.
    camera.SetParent(&bus, true);
    EXPECT_EQ(camera.parent(), &bus);
    EXPECT_NEAR(camera.transform().position().x, 4, 1e-5);
    EXPECT_NEAR(camera.transform().position().z, -6, 1e-5);
    EXPECT_NEAR(camera.transform().lossyScale().x, 1, 1e-5);
    bus.transform().localPosition.x = 30;  // the rig rides along
    // The local x of -3 is scaled by 2 and added to the new place: 30 - 6 = 24.
    EXPECT_NEAR(camera.transform().position().x, 24, 1e-5);

    camera.SetParent(nullptr, true);
    EXPECT_EQ(camera.parent(), nullptr);
    EXPECT_TRUE(bus.children().empty());
    // Without a parent, local and world are the same, so the local x is now 24.
    EXPECT_NEAR(camera.transform().position().x, 24, 1e-5);

    camera.SetParent(&bus, false);
    // Here the local values are kept instead, so the camera jumps: 24 is scaled by 2 and added to
    // 30, giving 78.
    EXPECT_NEAR(camera.transform().position().x, 30 + 2 * 24, 1e-4);

    // No cycles: a parent cannot go under its own child.
    bus.SetParent(&camera, true);
    // The camera is still a child of the bus, so the call is ignored and the bus stays at the top.
    EXPECT_EQ(bus.parent(), nullptr);

    engine::GameObject& hidden = scene.CreateObject("hidden");
    hidden.SetActive(false);
    // The camera's own flag stays on; it becomes inactive through its new parent alone.
    camera.SetParent(&hidden, true);
    EXPECT_FALSE(camera.activeInHierarchy());
}

}  // namespace
