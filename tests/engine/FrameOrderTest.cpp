/*
 * Pins down the order of work inside one RunFrame and how the frame clock and the fixed clock
 * advance together. Small components and a frame observer append words to a shared trace, or copy
 * the clock they are shown, and the tests compare the result with the full expected list. Most
 * traced frames last 0.02 s, which is one fixed step, so the fixed update shows up once in them.
 */
#include "engine/Engine.h"

#include "SceneSteps.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using engine::Component;
using engine::FrameTime;
using engine::Scene;
using engine::Task;
using engine_test::kFrame60;
using engine_test::RunFrames;
using engine_test::Trace;

/// Notes each tick kind into a trace.
class Stage : public Component {
public:
    explicit Stage(Trace& trace) : trace_(trace) {}
    void OnDestroy() override { trace_.push_back("destroy"); }

protected:
    void FixedUpdate() override { trace_.push_back("fixed"); }
    void Update() override { trace_.push_back("update"); }
    void LateUpdate() override { trace_.push_back("late"); }

private:
    Trace& trace_;
};

class RenderNote : public engine::FrameObserver {
public:
    explicit RenderNote(Trace& trace) : trace_(trace) {}
    void OnRender(const Scene&) override { trace_.push_back("render"); }

private:
    Trace& trace_;
};

// The wait comes before the note, so the pass made on starting the task writes nothing. The loop
// has no end of its own and lasts until its owner's tasks are ended.
Task NoteEveryFrame(Trace* trace) {
    for (;;) {
        co_await engine::NextFrame();
        trace->push_back("task");
    }
}

TEST(FrameOrder, FixedUpdateTimersTasksLateRenderThenDestroys) {
    Scene scene;
    Trace trace;
    RenderNote render(trace);
    scene.SetFrameObserver(&render);
    auto& stage = scene.CreateObject("stage").AddComponent<Stage>(trace);
    // Gets the start-up work out of the way, so the next frame shows just the regular passes.
    scene.RunFrame(0.02);
    // Due 0.02 s from now, which is exactly the length of the frame traced below.
    stage.InvokeRepeating("timer", 0.02f, 0.02f, [&] { trace.push_back("timer"); });
    stage.StartTask(NoteEveryFrame(&trace));
    // Asked for before the frame, yet the object still goes through all of it: "destroy" comes
    // after "render".
    scene.Destroy(stage.gameObject());
    trace.clear();

    scene.RunFrame(0.02);
    EXPECT_EQ(trace, (Trace{"fixed", "update", "timer", "task", "late", "render", "destroy"}));
}

/// Takes the frame's input first: notes the clock it sees and the frame's seconds.
class EarlyTaker : public Component {
public:
    explicit EarlyTaker(Trace& trace) : trace_(trace) {}
    std::vector<double> frameSeconds;
    std::vector<std::int64_t> framesSeen;

protected:
    // Time() still shows the previous frame here, so the length of the coming one has to arrive as
    // an argument.
    void EarlyUpdate(double seconds) override {
        trace_.push_back("early");
        frameSeconds.push_back(seconds);
        framesSeen.push_back(Time().frameCount);
    }
    void Start() override { trace_.push_back("early's start"); }

private:
    Trace& trace_;
};

class StartNote : public Stage {
public:
    using Stage::Stage;
    // The base class keeps its trace private, so Start needs this pointer of its own. It must be
    // set before the first frame, when Start runs.
    Trace* trace = nullptr;

protected:
    void Start() override { trace->push_back("start"); }
};

TEST(FrameOrder, EarlyUpdatesRunFirstBeforeTheClockMovesAndBeforeAnyStart) {
    Scene scene;
    Trace trace;
    // Created after the game's component, as the platform's views are.
    auto& game = scene.CreateObject("game").AddComponent<StartNote>(trace);
    game.trace = &trace;
    auto& early = scene.CreateObject("view").AddComponent<EarlyTaker>(trace);
    scene.RunFrame(0.02);
    // The view was created last, yet its early update comes before the game's Start. The two
    // Starts then follow the order of creation.
    EXPECT_EQ(trace, (Trace{"early", "start", "early's start", "fixed", "update", "late"}));
    scene.RunFrame(2.0);  // a stall: clamped like the rest of the frame
    EXPECT_EQ(early.framesSeen, (std::vector<std::int64_t>{0, 1})) << "the clock has not moved yet";
    ASSERT_EQ(early.frameSeconds.size(), 2u);
    EXPECT_DOUBLE_EQ(early.frameSeconds[0], 0.02);
    EXPECT_DOUBLE_EQ(early.frameSeconds[1], static_cast<double>(scene.time().maximumDeltaTime));

    trace.clear();
    early.SetEnabled(false);
    scene.RunFrame(0.02);
    EXPECT_EQ(trace, (Trace{"fixed", "update", "late"})) << "only while enabled";
}

/// Counts fixed steps and checks the clocks inside them.
class StepCounter : public Component {
public:
    // Tests read this before and after a frame; the difference is the number of fixed steps that
    // frame ran.
    int steps = 0;
    std::vector<FrameTime> fixedTimes;
    std::vector<FrameTime> frameTimes;

protected:
    void FixedUpdate() override {
        ++steps;
        fixedTimes.push_back(Time());
    }
    void Update() override { frameTimes.push_back(Time()); }
};

struct StepPattern {
    const char* name;
    double delta;
    std::vector<int> steps;  // fixed steps in frames 1, 2, ...
};

TEST(FrameOrder, FixedStepsCatchUpWithTheFrameClockWithoutRunningAhead) {
    // With a 0.02 s step, the first 60 fps frame ends at 0.0167 s and no step is due; the second
    // ends at 0.0333 s and one is. The sixth ends at 0.1 s, just where the fifth step falls, and
    // that step must not slip to the seventh frame through rounding.
    const StepPattern cases[] = {
        {"60 fps: 5 steps per 6 frames", 1.0 / 60.0, {0, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1}},
        {"30 fps: 5 steps per 3 frames", 1.0 / 30.0, {1, 2, 2, 1, 2, 2}},
        {"50 fps: 1 step a frame", 1.0 / 50.0, {1, 1, 1, 1}},
        {"100 fps: 1 step every other frame", 1.0 / 100.0, {0, 1, 0, 1}},
    };
    for (const StepPattern& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene;
        auto& counter = scene.CreateObject("counter").AddComponent<StepCounter>();
        std::vector<int> steps;
        for (std::size_t frame = 0; frame < c.steps.size(); ++frame) {
            const int before = counter.steps;
            scene.RunFrame(c.delta);
            steps.push_back(counter.steps - before);
        }
        EXPECT_EQ(steps, c.steps);
    }
}

TEST(FrameOrder, OverTenSecondsAt60FpsTheFixedClockTrailsByLessThanAStep) {
    Scene scene;
    auto& counter = scene.CreateObject("counter").AddComponent<StepCounter>();
    for (int frame = 1; frame <= 600; ++frame) {
        scene.RunFrame(kFrame60);
        const FrameTime& t = scene.time();
        // The fixed clock may meet the frame clock but not pass it; the small allowance covers
        // rounding where the two meet.
        ASSERT_LE(t.fixedTime, t.time + 1e-9) << "frame " << frame;
        ASSERT_LT(t.time - t.fixedTime, t.fixedDeltaTime) << "frame " << frame;
    }
    // 600 frames at 60 fps are 10 s, and 10 / 0.02 = 500 steps, so none is lost or doubled over
    // the run.
    EXPECT_EQ(counter.steps, 500);
}

TEST(FrameOrder, InsideAFixedStepTheClockReadsTheFixedStep) {
    Scene scene;
    auto& counter = scene.CreateObject("counter").AddComponent<StepCounter>();
    // The steps fall at 0.02 and 0.04 s; the 0.01 s left over is carried to a later frame.
    scene.RunFrame(0.05);  // two fixed steps
    ASSERT_EQ(counter.fixedTimes.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        const FrameTime& t = counter.fixedTimes[i];
        EXPECT_TRUE(t.inFixedStep);
        EXPECT_FLOAT_EQ(t.deltaTime, 0.02f);
        // During a step the general time field is switched to the fixed clock, so code that reads
        // it in FixedUpdate moves by whole steps.
        EXPECT_DOUBLE_EQ(t.time, t.fixedTime);
        EXPECT_NEAR(t.time, 0.02 * static_cast<double>(i + 1), 1e-6);
    }
    ASSERT_EQ(counter.frameTimes.size(), 1u);
    const FrameTime& frame = counter.frameTimes[0];
    // By the time Update runs, the clock has to be back on the frame's own time and length.
    EXPECT_FALSE(frame.inFixedStep);
    EXPECT_FLOAT_EQ(frame.deltaTime, 0.05f);
    EXPECT_DOUBLE_EQ(frame.time, 0.05);
    EXPECT_EQ(frame.frameCount, 1);
}

struct ClampCase {
    double delta;
    float expectedDelta;
    int expectedSteps;
};

TEST(FrameOrder, AFrameLongerThanAThirdOfASecondIsClamped) {
    // Taken from a default FrameTime, so the cases follow the engine's own limit instead of
    // repeating it.
    const float maximum = FrameTime{}.maximumDeltaTime;
    // 0.333 s stays under the limit and holds 16 whole steps (0.333 / 0.02 = 16.65). A 5 s stall
    // would need 250 steps but is cut to the limit and runs 16 as well. A negative length counts
    // as zero: the clock does not move back and no step runs.
    const ClampCase cases[] = {
        {0.3, 0.3f, 15},
        {0.333, 0.333f, 16},
        {0.34, maximum, 16},
        {5.0, maximum, 16},
        {-0.1, 0.0f, 0},
    };
    for (const ClampCase& c : cases) {
        SCOPED_TRACE(c.delta);
        Scene scene;
        auto& counter = scene.CreateObject("counter").AddComponent<StepCounter>();
        scene.RunFrame(c.delta);
        ASSERT_EQ(counter.frameTimes.size(), 1u);
        EXPECT_FLOAT_EQ(counter.frameTimes[0].deltaTime, c.expectedDelta);
        EXPECT_NEAR(scene.time().time, c.expectedDelta, 1e-6);
        EXPECT_EQ(counter.steps, c.expectedSteps);
    }
}

/// Keeps the clock its Start saw.
class StartClock : public Component {
public:
    FrameTime seen;

protected:
    void Start() override { seen = Time(); }
};

TEST(FrameOrder, StartReadsTheClockOfTheFrameItRunsIn) {
    Scene scene;
    // Ten frames go by first, so the clock Start sees can be told from a fresh one: the next frame
    // is number 11.
    RunFrames(scene, 10);
    auto& clock = scene.CreateObject("late").AddComponent<StartClock>();
    scene.RunFrame(0.05);
    EXPECT_EQ(clock.seen.frameCount, 11);
    EXPECT_FLOAT_EQ(clock.seen.deltaTime, 0.05f);
    // The time already includes the 0.05 s of the frame Start runs in, so the clock moves before
    // Start is called.
    EXPECT_NEAR(clock.seen.time, 10 * kFrame60 + 0.05, 1e-9);
    EXPECT_FALSE(clock.seen.inFixedStep);
}

}  // namespace

namespace {

/// Updates only: notes its name each frame; the first one adds `spawn` ahead of its next frame.
class Named : public Component {
public:
    Named(Trace& trace, std::string name, bool spawn = false) : trace_(trace), name_(std::move(name)), spawn_(spawn) {}

protected:
    // The flag is cleared before the new component is made, and the new one is built without it,
    // so there is exactly one spawn. The component is added while the update pass is still going
    // over the scene, which is the case under test.
    void Update() override {
        trace_.push_back(name_);
        if (spawn_) {
            spawn_ = false;
            scene().CreateObject("spawned").AddComponent<Named>(trace_, name_ + "+");
        }
    }

private:
    Trace& trace_;
    std::string name_;
    bool spawn_;
};

/// A component with no updates of its own, between the others.
class Idle : public Component {};

TEST(FrameOrder, PassesSkipComponentsWithoutTheUpdateAndKeepCreationOrder) {
    Scene scene;
    Trace trace;
    scene.CreateObject("idle1").AddComponent<Idle>();
    auto& a = scene.CreateObject("a").AddComponent<Named>(trace, "a", true);
    scene.CreateObject("idle2").AddComponent<Idle>();
    auto& b = scene.CreateObject("b").AddComponent<Named>(trace, "b");
    scene.CreateObject("idle3").AddComponent<Idle>();
    RunFrames(scene, 1, 0.02);
    EXPECT_EQ(trace, (Trace{"a", "b"}));  // the one added during the pass waits for its Start

    trace.clear();
    // Two frames of the same three names: the spawned component was created last, so it updates
    // after "b", not beside the "a" that made it.
    RunFrames(scene, 2, 0.02);
    EXPECT_EQ(trace, (Trace{"a", "b", "a+", "a", "b", "a+"}));

    // Disabled, a component keeps its place and comes back in it; a destroyed one leaves after its frame.
    trace.clear();
    a.SetEnabled(false);
    RunFrames(scene, 1, 0.02);
    a.SetEnabled(true);
    // "b" still updates in the frame that follows, since removal waits for that frame's end.
    b.DestroyObject();
    RunFrames(scene, 1, 0.02);
    RunFrames(scene, 1, 0.02);
    // Frame by frame: "b a+" while "a" is disabled, "a b a+" with "a" back in its first place and
    // "b" in its last frame, then "a a+".
    EXPECT_EQ(trace, (Trace{"b", "a+", "a", "b", "a+", "a", "a+"}));
}

}  // namespace
