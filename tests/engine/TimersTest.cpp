/*
 * These tests check named timers on a component: the frames in which they fire, how they are
 * cancelled, and what a callback may do to the timer list while it runs. Clockwork schedules
 * timers whose callbacks log the name and the current frame. Each test advances the scene at 60
 * frames per second and compares those logs, so 0.5 s stands for 30 frames. A timer set before the
 * first frame counts from frame 0, and one set in Start or in a callback counts from the frame
 * running then.
 */
#include "engine/Engine.h"

#include "SceneSteps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

using engine::Component;
using engine::Scene;
using engine_test::kFrame60;
using engine_test::RunFrames;

/// Owns timers and notes the frames in which each name fired.
class Clockwork : public Component {
public:
    // Runs parallel to names: entry i of both describes one firing. Some tests clear only names,
    // after which the two no longer line up.
    std::vector<std::int64_t> fired;
    std::vector<std::string> names;

    void Every(const std::string& name, float delay, float period) {
        // The name is captured by value because the callback runs long after the caller's string
        // may be gone.
        InvokeRepeating(name, delay, period, [this, name] { Note(name); });
    }
    void Note(const std::string& name) {
        fired.push_back(scene().time().frameCount);
        names.push_back(name);
    }
};

struct RepeatCase {
    float delay;
    float period;
    std::vector<std::int64_t> frames;  // at 60 fps, scheduled before frame 1
};

TEST(Timers, FireAtTheDelayThenEveryPeriod) {
    const float infinity = std::numeric_limits<float>::infinity();
    // Later firings are counted from the due time, not from the frame that fired: delay 0 with
    // period 1 fires in frame 1 and then in 60, not 61. An infinite or zero period fires once.
    const RepeatCase cases[] = {
        {0.5f, 1.0f, {30, 90, 150}},
        {1.0f, 1.0f, {60, 120, 180}},
        {0.2f, 0.4f, {12, 36, 60, 84, 108, 132, 156, 180}},
        {0.0f, 1.0f, {1, 60, 120, 180}},
        {1.0f, infinity, {60}},
        {0.3f, 0.0f, {18}},
    };
    for (const RepeatCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "delay " << c.delay << ", period " << c.period);
        Scene scene;
        auto& clock = scene.CreateObject("clock").AddComponent<Clockwork>();
        clock.Every("step", c.delay, c.period);
        RunFrames(scene, 180);
        EXPECT_EQ(clock.fired, c.frames);
        // After 180 frames a timer with a finite, positive period is still pending, while a single
        // firing has removed its name.
        EXPECT_EQ(clock.IsInvoking("step"), std::isfinite(c.period) && c.period > 0);
    }
}

/// Schedules a timer from its Start.
class SchedulesInStart : public Clockwork {
protected:
    void Start() override { Every("step", 0.5f, 1.0f); }
};

// Start runs in frame 11, so 0.5 s ends in frame 41 and the 1 s period leads to 101. The run stops
// at frame 110, before a third firing.
TEST(Timers, ATimerScheduledInStartCountsFromThatFrame) {
    Scene scene;
    RunFrames(scene, 10);
    auto& clock = scene.CreateObject("clock").AddComponent<SchedulesInStart>();
    RunFrames(scene, 100);
    EXPECT_EQ(clock.fired, (std::vector<std::int64_t>{41, 101}));
}

TEST(Timers, CancelByNameEndsOnlyThatNameOfThatComponent) {
    Scene scene;
    auto& a = scene.CreateObject("a").AddComponent<Clockwork>();
    auto& b = scene.CreateObject("b").AddComponent<Clockwork>();
    a.Every("income", 0.0f, 0.5f);
    a.Every("income", 0.25f, 0.5f);  // the same name twice: both run, both cancel
    a.Every("multiplier", 0.0f, 0.5f);
    b.Every("income", 0.0f, 0.5f);
    RunFrames(scene, 30);
    a.CancelInvoke("income");
    EXPECT_FALSE(a.IsInvoking("income"));
    EXPECT_TRUE(a.IsInvoking("multiplier"));
    EXPECT_TRUE(b.IsInvoking("income"));

    a.names.clear();
    b.names.clear();
    // Covers frames 31 to 90, in which a 0.5 s period fires twice, in frames 60 and 90.
    RunFrames(scene, 60);
    EXPECT_EQ(a.names, (std::vector<std::string>{"multiplier", "multiplier"}));
    EXPECT_EQ(b.names.size(), 2u);

    a.CancelInvoke();
    a.names.clear();
    b.names.clear();
    RunFrames(scene, 60);
    EXPECT_TRUE(a.names.empty());
    EXPECT_EQ(b.names.size(), 2u);
    EXPECT_FALSE(a.IsInvoking("multiplier"));
}

// Both timers are due in frame 6 and "once" was scheduled first. Its callback cancels itself while
// running, and cancels the victim before its turn in the same pass, so one entry remains.
TEST(Timers, ACallbackMayCancelItselfOrATimerDueLaterInThePass) {
    Scene scene;
    auto& clock = scene.CreateObject("clock").AddComponent<Clockwork>();
    clock.InvokeRepeating("once", 0.1f, 0.1f, [&] {
        clock.Note("once");
        clock.CancelInvoke("once");
        clock.CancelInvoke("victim");
    });
    clock.Every("victim", 0.1f, 0.1f);
    RunFrames(scene, 60);
    EXPECT_EQ(clock.names, (std::vector<std::string>{"once"}));
    EXPECT_EQ(clock.fired, (std::vector<std::int64_t>{6}));
}

// "spawn" fires in frame 30, so "child" is due in frames 60 and 90. The hundred extra timers make
// the list grow while one of its callbacks is still executing.
TEST(Timers, ACallbackMayScheduleTimersWhichCountFromItsFrame) {
    Scene scene;
    auto& clock = scene.CreateObject("clock").AddComponent<Clockwork>();
    clock.Invoke("spawn", 0.5f, [&] {
        for (int i = 0; i < 100; ++i) clock.Invoke("many", 1.0f, [] {});  // grows the list under the callback
        clock.Every("child", 0.5f, 0.5f);
        EXPECT_TRUE(clock.IsInvoking("child"));
    });
    RunFrames(scene, 90);
    EXPECT_EQ(clock.fired, (std::vector<std::int64_t>{60, 90}));
}

// "rate" fires in frame 15 and clears all timers, itself and "old" included, before "old" is first
// due in frame 30. "new" counts from frame 15 and fires in 45 and 75.
TEST(Timers, CancellingAllInACallbackThenSchedulingAgainKeepsOnlyTheNewTimer) {
    Scene scene;
    auto& clock = scene.CreateObject("clock").AddComponent<Clockwork>();
    clock.Every("old", 0.5f, 0.5f);
    clock.InvokeRepeating("rate", 0.25f, 100.0f, [&] {
        clock.CancelInvoke();
        clock.Every("new", 0.5f, 0.5f);
    });
    RunFrames(scene, 75);
    EXPECT_EQ(clock.names, (std::vector<std::string>{"new", "new"}));
    EXPECT_EQ(clock.fired, (std::vector<std::int64_t>{45, 75}));
}

}  // namespace
