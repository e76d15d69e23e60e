// The four behaviours at fixed steps of 0.02 s: their rates, the tap window
// opening at half the target, and the ends of a run (Brake once at 0, Stop
// only in the step after the bus stands).
#include "game/driving/DrivingRig.h"

#include "game/world/Station.h"

#include <gtest/gtest.h>

namespace {

using brellow::BehaviourType;
using driving_test::DrivingRig;

constexpr float kStep = 0.02f;

// Sets gear, target and current behaviour by hand. ChangeBehaviour would engage a further gear,
// and the rows could not fix the gear they measure.
TEST(BusBehaviour, RatesPerGearNeverPassTheTarget) {
    struct Case {
        BehaviourType type;
        int gear;
        float target;
        int steps;
        float expected;
    };
    // 50 steps of 0.02 s make one second, so the expected speed equals the rate per second unless
    // the target cuts it short: Boost in gear 3 would reach 12 but stops at 10. The last row takes
    // a single step, 4 x 0.02 = 0.08.
    const Case cases[] = {
        {BehaviourType::Acceleration, 1, 20, 50, 8.0f},    // 8 per second in gear 1
        {BehaviourType::Acceleration, 2, 40, 50, 16.0f},   // 8 x gear
        {BehaviourType::Boost, 3, 60, 50, 12.0f},          // 4 x gear
        {BehaviourType::Boost, 3, 10, 50, 10.0f},          // stops at the target
        {BehaviourType::Boost, 1, 100, 1, 0.08f},
    };
    for (const Case& c : cases) {
        DrivingRig rig;
        rig.rc.currentGear = c.gear;
        rig.rc.vehicleTargetSpeed = c.target;
        // The cast gives both branches of the conditional a common type. Boost and Acceleration
        // pointers do not convert to each other, so it would not compile without it.
        rig.manager.currentRoadBehaviour = {c.type, c.type == BehaviourType::Boost ? static_cast<brellow::BusBehaviour*>(&rig.boost) : &rig.acceleration};
        rig.acceleration.isSpeedEnough = false;
        for (int i = 0; i < c.steps; ++i) rig.manager.Behave(kStep);
        EXPECT_NEAR(rig.rc.vehicleCurrentSpeed, c.expected, 1e-3f) << static_cast<int>(c.type) << " gear " << c.gear;
    }
}

TEST(BusBehaviour, AccelerationOpensTheWindowOnceAtHalfTheTarget) {
    DrivingRig rig(20, 5);
    rig.Frames(1);
    rig.manager.ChangeBehaviour(BehaviourType::Acceleration);
    ASSERT_EQ(rig.rc.currentGear, 1);
    ASSERT_FLOAT_EQ(rig.rc.vehicleTargetSpeed, 20.0f);
    // 0.16 per step: 9.92 after 62 steps, 10.08 after 63.
    for (int i = 0; i < 62; ++i) rig.manager.Behave(kStep);
    EXPECT_FALSE(rig.input->IsTaskRunning(rig.input->waitForClickInput));
    rig.manager.Behave(kStep);
    EXPECT_TRUE(rig.input->IsTaskRunning(rig.input->waitForClickInput));
    // Ending the task by hand makes a second opening visible, because the task could only be
    // running again if it had been restarted. The 20 further steps add 3.2, which takes the speed
    // to about 13.3, still below the target of 20, so the bus is accelerating throughout.
    rig.input->StopTask(rig.input->waitForClickInput);
    for (int i = 0; i < 20; ++i) rig.manager.Behave(kStep);
    EXPECT_FALSE(rig.input->IsTaskRunning(rig.input->waitForClickInput)) << "opened a second time";
}

TEST(BusBehaviour, AccelerationInTheTopGearOpensNoWindow) {
    DrivingRig rig(20, 5);
    rig.Frames(1);
    rig.rc.currentGear = 4;
    rig.manager.ChangeBehaviour(BehaviourType::Acceleration);
    ASSERT_EQ(rig.rc.currentGear, 5);
    rig.input->StopTask(rig.input->waitForBusStop);
    // At 8 x 5 per second a step adds up to 0.8, and the loop covers 4 s. The window is therefore
    // absent because of the gear, not because the bus had too little time to reach it.
    for (int i = 0; i < 200; ++i) rig.manager.Behave(kStep);
    EXPECT_FALSE(rig.input->IsTaskRunning(rig.input->waitForClickInput));
}

TEST(BusBehaviour, ChoosingBoostAgainEngagesTheNextGear) {
    DrivingRig rig(20, 5);
    rig.Frames(1);
    rig.rc.currentGear = 1;
    rig.manager.ChangeBehaviour(BehaviourType::Boost);
    // Repeating the current behaviour is not ignored: each call engages a gear, 1 to 2 to 3, and
    // records its own event.
    rig.manager.ChangeBehaviour(BehaviourType::Boost);
    EXPECT_EQ(rig.rc.currentGear, 3);
    EXPECT_EQ(rig.recorder.Count("behaviour:Boost"), 2);
}

TEST(BusBehaviour, BrakeReportsTheFailedRunOnceInTheStepItStands) {
    DrivingRig rig;
    // The failed run shows up on this object, as a running ReviveScreenTask.
    auto& flow = rig.Add<brellow::GameStateManager>("Flow");
    // A single key makes the curve constant. Its value is taken off per step and is not scaled by
    // the step time: 2.0 falls to 1.5, 1.0 and 0.5 in three steps and reaches 0 in the fourth.
    rig.brake.speed = engine::Curve({{0, 0.5f, 0, 0}});  // 0.5 per step
    rig.rc.vehicleCurrentSpeed = 2.0f;
    rig.manager.ChangeBehaviour(BehaviourType::Brake);
    for (int i = 0; i < 3; ++i) rig.manager.Behave(kStep);
    EXPECT_FLOAT_EQ(rig.rc.vehicleCurrentSpeed, 0.5f);
    EXPECT_FALSE(flow.IsTaskRunning(flow.ReviveScreenTask));
    rig.manager.Behave(kStep);
    EXPECT_TRUE(flow.IsTaskRunning(flow.ReviveScreenTask)) << "GameEnd(false) in the step that reached 0";
    // With the task stopped, a second report during the next five steps at speed 0 would start it
    // again and be seen.
    flow.StopTask(flow.ReviveScreenTask);
    for (int i = 0; i < 5; ++i) rig.manager.Behave(kStep);
    EXPECT_FALSE(flow.IsTaskRunning(flow.ReviveScreenTask)) << "reported twice";
}

TEST(BusBehaviour, StopPlacesTheStationAt25AndCompletesTheStepAfterTheBusStands) {
    DrivingRig rig;
    auto& flow = rig.Add<brellow::GameStateManager>("Flow");
    flow.roadConfig = &rig.rc;
    brellow::StationList list;
    list.stations.resize(2);
    list.stations[0].distance = 100;
    list.stations[1].distance = 200;
    int placed = 0;
    // Both stations add to the same counter, so placed gives the number of stations built
    // whichever entry of the list is used.
    for (brellow::Station& s : list.stations) {
        s.station = [&placed](engine::Scene& scene, engine::GameObject* parent) -> engine::GameObject& {
            ++placed;
            return scene.CreateObject("Station", parent);
        };
    }
    auto& stations = rig.Add<brellow::GenerateStations>("Stations");
    stations.stations = &list;

    rig.rc.currentGear = 5;
    rig.rc.vehicleCurrentSpeed = 40.0f;
    // The flag is set before the run and found cleared once the station is placed. Later steps are
    // below 25 as well, yet placed is still 1 at the end.
    rig.stop.isLastGear = true;
    rig.manager.ChangeBehaviour(BehaviourType::Stop);
    // 0.4 per step: 25.2 after 37 steps, 24.8 after 38.
    for (int i = 0; i < 37; ++i) rig.manager.Behave(kStep);
    EXPECT_EQ(placed, 0);
    rig.manager.Behave(kStep);
    EXPECT_EQ(placed, 1);
    EXPECT_FALSE(rig.stop.isLastGear);

    // The step that brings the speed to 0 (or just under) does not complete
    // the run (the lifecycle would reset gear 5 to 0); the next one does.
    int steps = 0;
    // The limit of 100 steps turns a bus that never stops into a failed check instead of an
    // endless loop. From 40 the whole run takes 40 / 0.4 = 100 steps, of which 38 are already
    // done.
    while (rig.rc.vehicleCurrentSpeed > 0.0f && steps < 100) {
        rig.manager.Behave(kStep);
        ++steps;
    }
    EXPECT_NEAR(steps, 62, 1);  // 24.8 / 0.4, give or take float rounding
    EXPECT_EQ(rig.rc.currentGear, 5);
    rig.manager.Behave(kStep);
    // The gear falling from 5 to 0 is the visible sign that the run was completed.
    EXPECT_EQ(rig.rc.currentGear, 0);
    EXPECT_EQ(placed, 1);
}

}  // namespace
