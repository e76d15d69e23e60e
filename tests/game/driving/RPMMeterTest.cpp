// The gauge's two fill formulas, the red zone at 0.59 and the tap rating.
#include "game/driving/DrivingRig.h"

#include "game/driving/RPMMeter.h"

#include "engine/GameObject.h"
#include "engine/Ui.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using brellow::BehaviourType;
using driving_test::DrivingRig;

// Adds a gauge whose needle and band the tests can read, so that the formulas are checked through
// what is drawn.
class GaugeRig : public DrivingRig {
public:
    GaugeRig() {
        engine::Scene::BuildScope build(scene);
        Add<brellow::UIUpdatingManager>("UI");
        engine::GameObject& gauge = scene.CreateObject("Gauge");
        rpm = &gauge.AddComponent<brellow::RPMMeter>();
        rpm->roadConfig = &rc;
        rpm->busBehaviourManager = &manager;
        rpm->targetAngle = 180;
        needle = &scene.CreateObject("Needle", &gauge);
        rpm->RPMIndicator = needle;
        band = &scene.CreateObject("Band", &gauge).AddComponent<engine::Image>();
        rpm->blueLine = band;
    }

    // Brings the angle into -180 to 180, so that a needle turned clockwise reads as negative: 225
    // becomes -135.
    [[nodiscard]] float NeedleZ() const {
        const float z = needle->transform().localEulerAngles().z;
        return z > 180.0f ? z - 360.0f : z;
    }

    brellow::RPMMeter* rpm = nullptr;
    engine::GameObject* needle = nullptr;
    engine::Image* band = nullptr;
};

TEST(RPMMeter, FillNeedleAndRedZone) {
    struct Case {
        BehaviourType type;
        float target;
        float speed;
        float fill;
        float needleZ;
        bool red;
    };
    // In boost, speed 50 between 40 and 60 is progress 0.5: the fill is 0.29 + 0.36 * 0.5 = 0.47
    // and the needle -90 - 90 * 0.5 = -135. Otherwise speed 18 of 20 is 0.9: 0.03 + 0.62 * 0.9 =
    // 0.588 and -180 * 0.9 = -162. Each pair of neighbours around 0.59 tests the red zone.
    const Case cases[] = {
        // Boost, gear of 20 towards 60: progress through the gear, 0.29 .. 0.65.
        {BehaviourType::Boost, 60, 50.0f, 0.47f, -135.0f, false},
        {BehaviourType::Boost, 60, 56.8f, 0.5924f, -165.6f, true},  // progress 0.84
        {BehaviourType::Boost, 60, 40.0f, 0.29f, -90.0f, false},
        // Otherwise the speed against the target, 0.03 .. 0.65.
        {BehaviourType::Acceleration, 20, 18.0f, 0.588f, -162.0f, false},
        {BehaviourType::Acceleration, 20, 18.1f, 0.5911f, -162.9f, true},
        {BehaviourType::Brake, 20, 0.0f, 0.03f, 0.0f, false},
    };
    for (const Case& c : cases) {
        GaugeRig rig;
        rig.Frames(1);
        rig.rc.vehicleSpeedValue = 20;
        rig.rc.vehicleTargetSpeed = c.target;
        rig.rc.vehicleCurrentSpeed = c.speed;
        // Just the type is replaced, since it decides which of the two formulas applies.
        rig.manager.currentRoadBehaviour.behaviourType = c.type;
        rig.rpm->StartRPM();
        rig.Frames(1);
        EXPECT_NEAR(rig.band->fillAmount, c.fill, 1e-4f) << c.speed;
        EXPECT_NEAR(rig.NeedleZ(), c.needleZ, 0.05f) << c.speed;
        EXPECT_EQ(brellow::RPMMeter::isRedZone, c.red) << c.speed;
    }
}

TEST(RPMMeter, TapIsRatedAsPercentOfTheRedZoneThreshold) {
    struct Case {
        float fill;
        const char* event;
    };
    // The event holds the rating and the fill as a percentage of 0.59: 0.47 / 0.59 gives 79.661.
    // Exactly 100 still earns rating 3, while the slightest excess drops to 0.
    const Case cases[] = {{0.47f, "tap:1=79.661"}, {0.59f, "tap:3=100"}, {0.5924f, "tap:0=100.407"}};
    for (const Case& c : cases) {
        GaugeRig rig;
        rig.Frames(1);
        rig.rc.currentGear = 1;
        // The gauge hasn't been started, so no tick overwrites this fill before the tap reads it.
        rig.band->fillAmount = c.fill;
        rig.rpm->OnClickMessage();
        EXPECT_EQ(rig.recorder.Count(c.event), 1) << c.fill;
        EXPECT_EQ(rig.manager.GetCurrentBehaviour(), BehaviourType::Boost);
        // A tap through the gauge also shifts, whatever its rating, and even past the threshold.
        EXPECT_EQ(rig.rc.currentGear, 2);
    }
}

TEST(RPMMeter, StopAfterALateTickInTheSameFrameLeavesTheGaugeAtRest) {
    GaugeRig rig;
    rig.Frames(1);
    rig.rc.vehicleTargetSpeed = 20;
    rig.rc.vehicleCurrentSpeed = 19;
    rig.manager.currentRoadBehaviour.behaviourType = BehaviourType::Acceleration;
    rig.rpm->StartRPM();
    rig.Frames(1);
    // At 19 of 20 the fill is 0.03 + 0.62 * 0.95 = 0.619, past 0.59. This proves that the tick ran
    // and left something for StopRPM to undo.
    ASSERT_TRUE(brellow::RPMMeter::isRedZone);
    rig.rpm->StopRPM();
    EXPECT_FLOAT_EQ(rig.band->fillAmount, 0.03f);
    EXPECT_FLOAT_EQ(rig.NeedleZ(), 0.0f);
    EXPECT_FALSE(brellow::RPMMeter::isRedZone);
    // The speed is still 19, so a gauge that kept ticking would fill again within these frames.
    rig.Frames(2);
    EXPECT_FLOAT_EQ(rig.band->fillAmount, 0.03f) << "still registered";
}

}  // namespace
