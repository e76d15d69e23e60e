/*
 * These tests drive coroutine tasks owned by a component and check in which scene frame they
 * resume, in what order, and how they end. A test starts a coroutine on a component through
 * StartTask, advances the scene frame by frame, then compares a Trace, a flag or a frame number
 * the body wrote. The bodies write through raw pointers to the test's locals or to component
 * members, so those must be alive whenever a body runs. StartTask runs a body up to its first wait
 * before returning, and later resumes come in a task pass between Update and LateUpdate.
 */
#include "engine/Engine.h"

#include "SceneSteps.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using engine::Component;
using engine::NextFrame;
using engine::Scene;
using engine::Seconds;
using engine::Task;
using engine::TaskHandle;
using engine::Until;
using engine_test::kFrame60;
using engine_test::RunFrames;
using engine_test::Trace;

/// Owns tasks; notes its Update and LateUpdate when asked.
class Host : public Component {
public:
    // Null keeps the callbacks silent, so tests about tasks alone see only what the task bodies
    // write.
    Trace* trace = nullptr;
    // Lets a task body reach a handle. The test assigns it after StartTask returns, so a body must
    // not rely on it before its first wait.
    TaskHandle handle;

protected:
    void Update() override {
        if (trace) trace->push_back("update");
    }
    void LateUpdate() override {
        if (trace) trace->push_back("late");
    }
};

// The count is 1 during the first RunFrame, so after RunFrames(scene, 10) it reads 10 and the next
// frame is 11.
std::int64_t FrameOf(const Component& c) { return c.scene().time().frameCount; }

// The strings are taken by value because a coroutine copies its parameters into its own frame. A
// reference to a temporary built from a literal would dangle by the time the body resumes.
Task Note(Trace* trace, std::string first, std::string resumed) {
    trace->push_back(first);
    co_await NextFrame();
    trace->push_back(resumed);
}

// The wait comes before the note, so the first pass leaves no entry and each entry stands for one
// resume. The loop has no exit; the task ends when it is stopped or its owner goes.
Task Loop(Trace* trace, std::string name) {
    for (;;) {
        co_await NextFrame();
        trace->push_back(name);
    }
}

// The entry "first" is there before any frame has run. The next frame then shows the task pass
// falling after Update and before LateUpdate.
TEST(Task, TheFirstPassRunsAtOnceAndNextFrameResumesBetweenUpdateAndLateUpdate) {
    Scene scene;
    Trace trace;
    auto& host = scene.CreateObject("host").AddComponent<Host>();
    host.trace = &trace;
    TaskHandle handle = host.StartTask(Note(&trace, "first", "resumed"));
    EXPECT_EQ(trace, (Trace{"first"}));
    EXPECT_TRUE(host.IsTaskRunning(handle));

    scene.RunFrame(kFrame60);
    EXPECT_EQ(trace, (Trace{"first", "update", "resumed", "late"}));
    EXPECT_FALSE(host.IsTaskRunning(handle)) << "the body returned";
}

// The frame number is written after the wait, so the caller's initial -1 remains if the task has
// not resumed.
Task MarkAfterSeconds(float seconds, std::int64_t* resumedFrame, const Component* owner) {
    co_await Seconds(seconds);
    *resumedFrame = FrameOf(*owner);
}

/// Starts a Seconds wait from Update or Start in a chosen frame.
class StartsWait : public Component {
public:
    enum class From { Update, Start };
    From from = From::Update;
    std::int64_t frame = 0;
    float seconds = 0;
    // Stays -1 until Begin runs, which tells a missing start apart from a wrong frame.
    std::int64_t startedFrame = -1;
    std::int64_t resumedFrame = -1;

protected:
    void Start() override {
        if (from == From::Start) Begin();
    }
    void Update() override {
        // The equality test makes this start one task, although Update runs again in the later
        // frames.
        if (from == From::Update && FrameOf(*this) == frame) Begin();
    }

private:
    void Begin() {
        startedFrame = FrameOf(*this);
        StartTask(MarkAfterSeconds(seconds, &resumedFrame, this));
    }
};

struct WaitCase {
    float seconds;
    int frames;  // frames at 60 fps from the start to the resume
};

TEST(Task, SecondsResumesInTheFirstFrameAtLeastThatLongAfter) {
    // A frame lasts about 0.0167 s, so 0.02 s needs two of them, and 0 s still waits for the next
    // frame. As floats, 0.4, 0.3 and 0.2 lie slightly above their decimal values, so a plain
    // comparison in double with the summed frame times would resume them one frame late.
    const WaitCase cases[] = {{1.0f, 60}, {0.5f, 30}, {0.4f, 24}, {0.3f, 18}, {0.2f, 12}, {0.02f, 2}, {0.0f, 1}};
    for (const WaitCase& c : cases) {
        SCOPED_TRACE(c.seconds);
        {
            SCOPED_TRACE("started between frames");
            Scene scene;
            // Starting from frame 10 shows that the wait is measured from its start and not from
            // the beginning of the scene.
            RunFrames(scene, 10);
            auto& host = scene.CreateObject("host").AddComponent<Host>();
            std::int64_t resumed = -1;
            host.StartTask(MarkAfterSeconds(c.seconds, &resumed, &host));
            // The two spare frames let a late resume show up as a wrong frame number instead of
            // leaving -1.
            RunFrames(scene, c.frames + 2);
            // A start between frames counts from the last finished frame: 0.5 s begun after frame
            // 10 resumes in frame 40.
            EXPECT_EQ(resumed, 10 + c.frames);
        }
        for (const auto from : {StartsWait::From::Update, StartsWait::From::Start}) {
            SCOPED_TRACE(from == StartsWait::From::Update ? "started in Update" : "started in Start");
            Scene scene;
            RunFrames(scene, 10);
            auto& waiter = scene.CreateObject("waiter").AddComponent<StartsWait>();
            waiter.from = from;
            // The component is added after frame 10, so its Start and its first Update both come
            // in frame 11. From there 0.5 s ends in frame 41.
            waiter.frame = 11;
            waiter.seconds = c.seconds;
            RunFrames(scene, c.frames + 2);
            EXPECT_EQ(waiter.startedFrame, 11);
            EXPECT_EQ(waiter.resumedFrame, 11 + c.frames);
        }
    }
}

Task NoteWhen(const bool* condition, Trace* trace) {
    // The lambda copies the pointer, not the bool, so each check reads the flag's current value.
    co_await Until([condition] { return *condition; });
    trace->push_back("resumed");
}

/// Sets a flag from its Update or LateUpdate in a chosen frame.
class SetsFlag : public Component {
public:
    bool flag = false;
    bool inLate = false;
    std::int64_t frame = 0;

protected:
    void Update() override {
        if (!inLate && FrameOf(*this) == frame) flag = true;
    }
    void LateUpdate() override {
        if (inLate && FrameOf(*this) == frame) flag = true;
    }
};

// A flag set in Update of frame 5 is seen by the task pass of that same frame. One set in
// LateUpdate comes after that pass, so the task resumes in frame 6.
TEST(Task, UntilResumesInTheFirstTaskPassWhereThePredicateHolds) {
    struct Case {
        bool inLate;
        std::int64_t resumedFrame;
    };
    for (const Case c : {Case{false, 5}, Case{true, 6}}) {
        SCOPED_TRACE(c.inLate ? "set in LateUpdate" : "set in Update");
        Scene scene;
        Trace trace;
        auto& setter = scene.CreateObject("setter").AddComponent<SetsFlag>();
        setter.inLate = c.inLate;
        setter.frame = 5;
        setter.StartTask(NoteWhen(&setter.flag, &trace));
        std::int64_t resumedFrame = -1;
        for (int frame = 1; frame <= 8; ++frame) {
            scene.RunFrame(kFrame60);
            // The check for a negative value keeps the first frame in which the trace had an
            // entry, because the trace stays non-empty afterwards.
            if (!trace.empty() && resumedFrame < 0) resumedFrame = frame;
        }
        EXPECT_EQ(resumedFrame, c.resumedFrame);
        EXPECT_EQ(trace.size(), 1u);
    }
}

// No frame is run here: a predicate that holds at the await lets the body carry on inside
// StartTask.
TEST(Task, UntilAlreadyTrueGoesOnWithoutWaiting) {
    Scene scene;
    Trace trace;
    auto& host = scene.CreateObject("host").AddComponent<Host>();
    const bool yes = true;
    host.StartTask(NoteWhen(&yes, &trace));
    EXPECT_EQ(trace, (Trace{"resumed"}));
}

/// Sets a flag when the coroutine frame is destroyed.
struct FrameGuard {
    // Written by the destructor, so the bool must still exist when the coroutine frame dies.
    bool* destroyed;
    ~FrameGuard() { *destroyed = true; }
};

// Outlives the coroutine's end, so the test can tell how far the body got and when its frame was
// destroyed.
struct SelfStop {
    bool viaHandle;
    int reached = 0;
    bool destroyedWhileRunning = false;
    bool destroyed = false;
    bool after = false;
};

// The guard is a local of the body, so its destructor marks the moment the coroutine frame goes.
// The first wait is needed because host->handle is assigned after StartTask has returned.
Task StopsItself(Host* host, SelfStop* s) {
    FrameGuard guard{&s->destroyed};
    co_await NextFrame();
    if (s->viaHandle) host->StopTask(host->handle);
    else host->StopAllTasks();
    ++s->reached;
    // Copies the flag while the body is still running. A true value would mean the stop had
    // destroyed the coroutine frame beneath the code using it.
    s->destroyedWhileRunning = s->destroyed;
    // The stopped task ends here: the guard sets destroyed and the line below is not reached.
    co_await NextFrame();
    s->after = true;
}

TEST(Task, ATaskThatStopsItselfEndsAtItsNextWait) {
    for (const bool viaHandle : {true, false}) {
        SCOPED_TRACE(viaHandle ? "through its handle" : "through StopAllTasks");
        Scene scene;
        auto& host = scene.CreateObject("host").AddComponent<Host>();
        SelfStop s{viaHandle};
        host.handle = host.StartTask(StopsItself(&host, &s));
        Trace otherTrace;
        // Started second, so it is still due in the pass when the first task stops itself. It must
        // survive a stop by handle but not StopAllTasks.
        TaskHandle other = host.StartTask(Loop(&otherTrace, "other"));
        scene.RunFrame(kFrame60);
        EXPECT_EQ(s.reached, 1) << "the code up to the next wait runs";
        EXPECT_FALSE(s.destroyedWhileRunning);
        EXPECT_TRUE(s.destroyed) << "ended at the wait";
        RunFrames(scene, 3);
        EXPECT_FALSE(s.after);
        EXPECT_EQ(host.IsTaskRunning(other), viaHandle) << "StopAllTasks also ends the others";
    }
}

Task StopsAllInFirstPass(Host* host, bool* after) {
    host->StopAllTasks();
    co_await NextFrame();
    *after = true;
}

// The stop happens inside StartTask, before the caller has a handle. The body still runs on to its
// first wait and ends there, so the returned handle already reports a task that is not running.
TEST(Task, StopAllTasksInTheFirstPassEndsTheTaskAtOnce) {
    Scene scene;
    auto& host = scene.CreateObject("host").AddComponent<Host>();
    bool after = false;
    TaskHandle handle = host.StartTask(StopsAllInFirstPass(&host, &after));
    EXPECT_FALSE(host.IsTaskRunning(handle));
    RunFrames(scene, 2);
    EXPECT_FALSE(after);
}

TEST(Task, StoppingEndedEmptyOrStaleHandlesIsHarmless) {
    Scene scene;
    Trace trace;
    auto& host = scene.CreateObject("host").AddComponent<Host>();
    TaskHandle empty;
    host.StopTask(empty);

    TaskHandle ended = host.StartTask(Note(&trace, "a", "a.done"));
    scene.RunFrame(kFrame60);
    ASSERT_FALSE(host.IsTaskRunning(ended));
    host.StopTask(ended);

    TaskHandle stale = host.StartTask(Loop(&trace, "b"));
    host.StopAllTasks();  // ends it behind its handle's back
    EXPECT_FALSE(host.IsTaskRunning(stale));
    scene.RunFrame(kFrame60);
    TaskHandle newer = host.StartTask(Loop(&trace, "c"));  // may reuse the stale handle's slot
    // Stopping the stale handle, even twice, must leave the newer task alone. If both refer to the
    // same slot, the handle has to tell the old occupant from the new one.
    host.StopTask(stale);
    host.StopTask(stale);
    EXPECT_TRUE(host.IsTaskRunning(newer));
    trace.clear();
    RunFrames(scene, 2);
    EXPECT_EQ(trace, (Trace{"c", "c"}));

    host.StopTask(newer);
    // StopTask empties the handle it is given, which makes the second call below a stop of an
    // empty handle.
    EXPECT_TRUE(newer.Empty());
    host.StopTask(newer);
    RunFrames(scene, 2);
    EXPECT_EQ(trace, (Trace{"c", "c"}));
}

Task Inner(Trace* trace) {
    trace->push_back("inner.first");
    co_await NextFrame();
    trace->push_back("inner.resumed");
}

Task Outer(Host* host, Trace* trace) {
    trace->push_back("outer.first");
    host->StartTask(Inner(trace));
    trace->push_back("outer.after-start");
    co_await NextFrame();
    host->StartTask(Inner(trace));
    trace->push_back("outer.after-second-start");
}

// In frame 1 Outer resumes first and starts a second Inner, whose first pass runs nested inside
// Outer. The first Inner then resumes in its turn, while the second one waits until frame 2.
TEST(Task, ATaskStartedFromATaskRunsItsFirstPassAtOnce) {
    Scene scene;
    Trace trace;
    auto& host = scene.CreateObject("host").AddComponent<Host>();
    host.StartTask(Outer(&host, &trace));
    EXPECT_EQ(trace, (Trace{"outer.first", "inner.first", "outer.after-start"}));
    trace.clear();
    scene.RunFrame(kFrame60);
    EXPECT_EQ(trace, (Trace{"inner.first", "outer.after-second-start", "inner.resumed"}))
        << "the task started in the pass waits for the next frame";
    trace.clear();
    scene.RunFrame(kFrame60);
    EXPECT_EQ(trace, (Trace{"inner.resumed"}));
}

TEST(Task, TasksResumeInStartOrderEvenInReusedSlots) {
    Scene scene;
    Trace trace;
    auto& host = scene.CreateObject("host").AddComponent<Host>();
    TaskHandle a = host.StartTask(Loop(&trace, "a"));
    host.StartTask(Loop(&trace, "b"));
    host.StartTask(Loop(&trace, "c"));
    host.StopTask(a);
    scene.RunFrame(kFrame60);
    // "d" may take the place "a" left, yet it must resume last. Walking the slots by position
    // could give d, b, c.
    host.StartTask(Loop(&trace, "d"));
    trace.clear();
    scene.RunFrame(kFrame60);
    EXPECT_EQ(trace, (Trace{"b", "c", "d"}));
}

// From the second frame on, the handle refers to a task that has already ended, so this also
// repeats a harmless stop.
Task StopsOtherEachFrame(Host* host, Trace* trace) {
    for (;;) {
        co_await NextFrame();
        trace->push_back("stopper");
        host->StopTask(host->handle);
    }
}

// The stopper was started first and so resumes first. Its stop takes effect within the same pass,
// before the victim's turn, and the victim leaves no entry at all.
TEST(Task, ATaskStoppedByAnEarlierOneInThePassDoesNotRun) {
    Scene scene;
    Trace trace;
    auto& host = scene.CreateObject("host").AddComponent<Host>();
    host.StartTask(StopsOtherEachFrame(&host, &trace));
    host.handle = host.StartTask(Loop(&trace, "victim"));
    RunFrames(scene, 2);
    EXPECT_EQ(trace, (Trace{"stopper", "stopper"}));
}

// StartTask returns an empty handle and does not even run the first pass, hence the empty trace.
TEST(Task, NothingStartsOnAnInactiveObject) {
    Scene scene;
    Trace trace;
    auto& host = scene.CreateObject("host").AddComponent<Host>();
    host.gameObject().SetActive(false);
    TaskHandle handle = host.StartTask(Note(&trace, "first", "resumed"));
    EXPECT_TRUE(handle.Empty());
    EXPECT_TRUE(trace.empty());
}

Task WaitForever(int* passes, int kind, const Component* owner) {
    for (;;) {
        ++*passes;
        // Read before the wait, so the Until predicate is false in the current frame and true in
        // the next. That kind therefore resumes once per frame, like NextFrame, but by way of a
        // predicate.
        const std::int64_t from = FrameOf(*owner);
        if (kind == 0) co_await NextFrame();
        else if (kind == 1) co_await Seconds(0.25f);
        else co_await Until([owner, from] { return FrameOf(*owner) > from; });
    }
}

TEST(Task, ResumingAHundredWaitingTasksAllocatesNothing) {
    Scene scene;
    auto& host = scene.CreateObject("host").AddComponent<Host>();
    int passes = 0;
    // With i % 3, 34 tasks wait for the next frame, 33 for 0.25 s and 33 on a predicate.
    for (int i = 0; i < 100; ++i) host.StartTask(WaitForever(&passes, i % 3, &host));
    // Five frames let the engine settle before counting. The measured window is then frames 6 to
    // 65, which holds all four Seconds resumes and ends before the fifth in frame 75.
    RunFrames(scene, 5);
    const int before = passes;
    {
        testing_support::AllocationCounter allocations;
        RunFrames(scene, 60);
        EXPECT_EQ(allocations.Count(), 0u);
    }
    // 34 + 33 tasks resume every frame, 33 every 15 frames (frames 15, 30, 45, 60).
    EXPECT_EQ(passes - before, 67 * 60 + 33 * 4);
}

}  // namespace
