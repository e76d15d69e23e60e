/*
 * Checks how the dispatcher calls registered objects in three passes: fixed steps, then the frame
 * pass, then the late pass. Registrants write each call into one shared list, which the tests
 * compare with the expected order. An object joins a list for each tick interface it implements,
 * and the counters report the length of those lists. A hook on the registrants adds or removes
 * objects in the middle of a pass, which shows how a running pass reacts to changes. The last
 * tests check that registering and ticking allocate nothing.
 */
#include "game/core/ProcessingUpdate.h"

#include "engine/Scene.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using brellow::IFixedTick;
using brellow::ILateTick;
using brellow::ITick;
using brellow::ProcessingUpdate;
using Calls = std::vector<std::string>;

/// A registrant that notes each call and may act in the middle of a pass.
struct Registrant {
    Registrant(Calls& calls, std::string name) : calls(calls), name(std::move(name)) {}
    virtual ~Registrant() = default;
    void Note(const char* what) {
        // The call is noted before the hook runs, so a hook can look at the last entry to see
        // which call it is in.
        calls.push_back(name + "." + what);
        if (during) during();
    }
    Calls& calls;
    std::string name;
    std::function<void()> during;
};

struct Camera : Registrant, ITick {
    using Registrant::Registrant;
    void Tick() override { Note("Tick"); }
};

// Has two interfaces, so a single Add puts it in both the fixed and the late list and a single
// Remove takes it out of both.
struct Bus : Registrant, IFixedTick, ILateTick {
    using Registrant::Registrant;
    void FixedTick() override { Note("FixedTick"); }
    void LateTick() override { Note("LateTick"); }
};

struct Gauge : Registrant, ILateTick {
    using Registrant::Registrant;
    void LateTick() override { Note("LateTick"); }
};

/// Implements no tick interface.
struct Inert : Registrant {
    using Registrant::Registrant;
};

// The order is frame, fixed, late, so {1, 1, 3} means one frame, one fixed and three late
// registrations.
struct Counters {
    int ticks, fixed, late;
    friend bool operator==(const Counters&, const Counters&) = default;
};

class ProcessingUpdateTest : public testing::Test {
public:
    engine::Scene scene;
    ProcessingUpdate& dispatcher = scene.CreateObject("ProcessingUpdate").AddComponent<ProcessingUpdate>();
    // The registrants below keep a reference to this list, so it is declared before them.
    Calls calls;
    Camera camera{calls, "camera"};
    Bus bus{calls, "bus"};
    Gauge gauge{calls, "gauge"};
    Gauge road{calls, "road"};

    void SetUp() override { scene.RunFrame(0.0); }  // Start
    Counters counters() const {
        return {dispatcher.countTicks(), dispatcher.countTicksFixed(), dispatcher.countTicksLate()};
    }
    /// One frame of exactly one fixed step, one frame pass and one late pass.
    Calls Frame() {
        calls.clear();
        scene.RunFrame(0.02);
        return calls;
    }
};

TEST_F(ProcessingUpdateTest, TheCreatedDispatcherIsTheInstance) {
    EXPECT_EQ(ProcessingUpdate::Instance, &dispatcher);
}

TEST_F(ProcessingUpdateTest, WithNothingRegisteredNothingIsCalled) {
    Inert inert{calls, "inert"};
    dispatcher.Add(&inert);
    EXPECT_EQ(counters(), (Counters{0, 0, 0}));
    EXPECT_TRUE(Frame().empty());
}

TEST_F(ProcessingUpdateTest, AFreshRunCallsEachPassInRegistrationOrder) {
    // The run lifecycle's order: gauge, bus, road, camera.
    dispatcher.Add(&gauge);
    dispatcher.Add(&bus);
    dispatcher.Add(&road);
    dispatcher.Add(&camera);
    EXPECT_EQ(counters(), (Counters{1, 1, 3}));
    // The order between passes is fixed, and registration order counts only within a pass: camera
    // was added last but ticks before the gauge.
    EXPECT_EQ(Frame(), (Calls{"bus.FixedTick", "camera.Tick", "gauge.LateTick", "bus.LateTick", "road.LateTick"}));
}

TEST_F(ProcessingUpdateTest, TheBusIsCalledOncePerFixedStepAndOncePerLatePassNeverPerFrame) {
    dispatcher.Add(&bus);
    calls.clear();
    for (int frame = 0; frame < 12; ++frame) scene.RunFrame(1.0 / 60.0);  // 10 fixed steps
    // The whole run lasts 0.2 + 0.05 = 0.25 seconds, which holds twelve fixed steps of 0.02 with
    // 0.01 left over. Late passes follow frames instead: 12 + 1 = 13, and 12 + 13 makes the total
    // of 25.
    scene.RunFrame(0.05);                                                   // 2 fixed steps
    const auto count = [&](const char* call) { return std::count(calls.begin(), calls.end(), call); };
    EXPECT_EQ(count("bus.FixedTick"), 12);
    EXPECT_EQ(count("bus.LateTick"), 13);
    EXPECT_EQ(calls.size(), 25u);
}

TEST_F(ProcessingUpdateTest, AnObjectAddedTwiceRunsTwiceUntilRemovedTwice) {
    dispatcher.Add(&bus);
    dispatcher.Add(&bus);
    // No check for duplicates is made on adding, and each Remove below takes out one registration,
    // not all of them.
    EXPECT_EQ(counters(), (Counters{0, 2, 2}));
    EXPECT_EQ(Frame(), (Calls{"bus.FixedTick", "bus.FixedTick", "bus.LateTick", "bus.LateTick"}));
    dispatcher.Remove(&bus);
    EXPECT_EQ(counters(), (Counters{0, 1, 1}));
    EXPECT_EQ(Frame(), (Calls{"bus.FixedTick", "bus.LateTick"}));
    dispatcher.Remove(&bus);
    EXPECT_TRUE(Frame().empty());
}

TEST_F(ProcessingUpdateTest, RemovingWhatIsNotRegisteredChangesNoCounter) {
    dispatcher.Add(&camera);
    dispatcher.Add(&gauge);
    dispatcher.Add(&bus);
    const Counters before = counters();
    Inert inert{calls, "inert"};
    // Same type as the registered bus but another object, so removal has to go by identity.
    Bus otherBus{calls, "other bus"};
    dispatcher.Remove(&inert);
    dispatcher.Remove(&otherBus);
    dispatcher.Remove(&road);
    EXPECT_EQ(counters(), before);

    dispatcher.Remove(&camera);
    dispatcher.Remove(&camera);  // the run lifecycle removes the camera twice on some paths
    // The second removal of the camera must not push its counter below 0.
    EXPECT_EQ(counters(), (Counters{0, 1, 2}));
    EXPECT_EQ(Frame(), (Calls{"bus.FixedTick", "gauge.LateTick", "bus.LateTick"}));
}

TEST_F(ProcessingUpdateTest, RemovalsDuringALatePassSkipForThatPassOnly) {
    struct Case {
        const char* name;
        Registrant* actor;
        std::function<void(ProcessingUpdate&, ProcessingUpdateTest&)> act;
        Calls firstPass;
        Calls secondPass;
    };
    // The pass walks the live list by position. With gauge, bus and road at 0, 1 and 2, a gauge
    // that removes itself moves the bus to 0 and the road to 1; the pass goes on at 1 and misses
    // the bus. If the bus removes the gauge, the road moves to 1 while the pass goes on at 2.
    // Removing the road shifts nothing that is still to be called.
    const Case cases[] = {
        {"the gauge removes itself: the bus after it is skipped", &gauge,
         [](ProcessingUpdate& d, ProcessingUpdateTest& t) { d.Remove(&t.gauge); },
         {"gauge.LateTick", "road.LateTick"},
         {"bus.LateTick", "road.LateTick"}},
        {"the bus removes the earlier gauge: the road is skipped", &bus,
         [](ProcessingUpdate& d, ProcessingUpdateTest& t) { d.Remove(&t.gauge); },
         {"gauge.LateTick", "bus.LateTick"},
         {"bus.LateTick", "road.LateTick"}},
        {"the gauge removes the later road: it is simply not called", &gauge,
         [](ProcessingUpdate& d, ProcessingUpdateTest& t) { d.Remove(&t.road); },
         {"gauge.LateTick", "bus.LateTick"},
         {"gauge.LateTick", "bus.LateTick"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The hooks of the previous row refer to its local variables, which are gone by now, so
        // they are cleared before anything can call them.
        gauge.during = bus.during = nullptr;
        dispatcher.Remove(&gauge);
        dispatcher.Remove(&bus);
        dispatcher.Remove(&road);
        // All three are removed first and added again, since the row before may have left one out;
        // this restores the order gauge, bus, road.
        dispatcher.Add(&gauge);
        dispatcher.Add(&bus);
        dispatcher.Add(&road);
        bool acted = false;
        c.actor->during = [&, this] {
            // The bus also runs its hook from FixedTick, so the action waits for a late call, and
            // it happens only once across both frames.
            if (acted || calls.back() != c.actor->name + ".LateTick") return;
            acted = true;
            c.act(dispatcher, *this);
        };
        Calls pass = Frame();
        // The fixed step comes before the late pass and is not part of what is compared here.
        std::erase(pass, "bus.FixedTick");
        EXPECT_EQ(pass, c.firstPass);
        pass = Frame();
        std::erase(pass, "bus.FixedTick");
        EXPECT_EQ(pass, c.secondPass);
    }
}

TEST_F(ProcessingUpdateTest, AnObjectAddedDuringAPassIsCalledInThatPass) {
    Camera second{calls, "second camera"};
    dispatcher.Add(&camera);
    dispatcher.Add(&gauge);
    bool added = false;
    camera.during = [&] {
        if (added) return;
        added = true;
        // The new camera goes to the end of the list being walked, and the pass still reaches it.
        dispatcher.Add(&second);
    };
    gauge.during = [&] {
        // Only the bus has a fixed tick here, so a count of 0 means that it has not been added
        // yet. By the late pass this frame's fixed step is over, so the bus gets just its late
        // call.
        if (dispatcher.countTicksFixed() == 0) dispatcher.Add(&bus);
    };
    EXPECT_EQ(Frame(), (Calls{"camera.Tick", "second camera.Tick", "gauge.LateTick", "bus.LateTick"}))
        << "the bus's first fixed step is in the next frame";
    EXPECT_EQ(Frame(), (Calls{"bus.FixedTick", "camera.Tick", "second camera.Tick", "gauge.LateTick", "bus.LateTick"}));
}

TEST_F(ProcessingUpdateTest, TheFrameListHoldsTwentyFiveWithoutGrowing) {
    std::vector<Camera> cameras;
    cameras.reserve(25);
    for (int i = 0; i < 25; ++i) cameras.emplace_back(calls, "camera");
    // All the cameras are built before counting starts, so only the Add calls are measured.
    testing_support::AllocationCounter allocations;
    for (Camera& c : cameras) dispatcher.Add(&c);
    EXPECT_EQ(allocations.Count(), 0u);
    EXPECT_EQ(dispatcher.countTicks(), 25);
}

TEST_F(ProcessingUpdateTest, SteadyPassesAllocateNothing) {
    Calls quiet;
    // Room for one entry is enough because the hook clears the list after each call. With such
    // short names the noted texts should also fit inside the string object, so the test's own
    // notes do not disturb the count.
    quiet.reserve(1);
    Camera cam{quiet, "c"};
    Bus quietBus{quiet, "b"};
    Gauge quietGauge{quiet, "g"};
    dispatcher.Add(&quietGauge);
    dispatcher.Add(&quietBus);
    dispatcher.Add(&cam);
    const auto keepEmpty = [&] { quiet.clear(); };
    cam.during = quietBus.during = quietGauge.during = keepEmpty;
    // A few frames run before counting, so that allocations made on first use are not counted as
    // steady ones.
    for (int i = 0; i < 3; ++i) scene.RunFrame(1.0 / 60.0);
    testing_support::AllocationCounter allocations;
    for (int i = 0; i < 60; ++i) scene.RunFrame(1.0 / 60.0);
    EXPECT_EQ(allocations.Count(), 0u);
}

}  // namespace
