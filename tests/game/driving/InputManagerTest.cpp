// The tap window, the shift's target, the last-gear and top-gear signals,
// the top-speed wait and the quiet restart after a revive.
#include "game/driving/DrivingRig.h"

#include "game/driving/BusSystem.h"
#include "game/driving/RPMMeter.h"

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Particles.h"
#include "engine/Ui.h"

#include <gtest/gtest.h>

namespace {

using brellow::BehaviourType;
using driving_test::DrivingRig;

// The driving rig with a bus under way, a gauge and the run lifecycle.
class RunRig : public DrivingRig {
public:
    // Passes 20 and 5 to the base rig, which the tests below meet again as the speed a gear adds
    // and as the gear count in labels such as "2/5".
    RunRig() : DrivingRig(20, 5) {
        // The scope lasts until the constructor returns, so the objects are created and wired
        // before a test can run its first frame.
        engine::Scene::BuildScope build(scene);
        flow = &Add<brellow::GameStateManager>("Flow");
        engine::GameObject& busObject = scene.CreateObject("Bus");
        bus = &busObject.AddComponent<brellow::BusSystem>();
        bus->roadConfig = &rc;
        bus->busBehaviourManager = &manager;
        bus->flameParticle = &scene.CreateObject("Flame", &busObject).AddComponent<engine::ParticleSystem>();
        flow->busSystem = bus;
        engine::GameObject& gauge = scene.CreateObject("Gauge");
        rpm = &gauge.AddComponent<brellow::RPMMeter>();
        rpm->roadConfig = &rc;
        rpm->busBehaviourManager = &manager;
        rpm->targetAngle = 180;
        rpm->blueLine = &scene.CreateObject("Band", &gauge).AddComponent<engine::Image>();
        flow->RPMMeter = rpm;
        gearText = &scene.CreateObject("Gear").AddComponent<engine::Text>();
        input->gearText = gearText;
        input->lastGearImage = &scene.CreateObject("LastGear").AddComponent<engine::Animator>();
        input->RPMMeterAnim = &scene.CreateObject("RPMPanel").AddComponent<engine::Animator>();
        input->maxSpeedReached = &scene.CreateObject("TopBanner").AddComponent<engine::Animator>();
        maxSpeed = &scene.CreateObject("TopSpeed").AddComponent<engine::Text>();
        input->maxSpeedValue = maxSpeed;
    }

    // Runs one frame before anything starts, then the gauge, then the bus. Tests that need a
    // hand-set gear or speed skip this helper and call Frames(1) themselves.
    void StartRun() {
        Frames(1);
        rpm->StartRPM();
        bus->BusMovementStart();
    }

    // Borrowed pointers: the components belong to the scene objects made in the constructor, so
    // they are usable as long as the rig lives.
    brellow::GameStateManager* flow = nullptr;
    brellow::BusSystem* bus = nullptr;
    brellow::RPMMeter* rpm = nullptr;
    engine::Text* gearText = nullptr;
    engine::Text* maxSpeed = nullptr;
};

TEST(InputManager, TapBeforeHalfOfGearOneDoesNothing) {
    RunRig rig;
    rig.StartRun();
    rig.Frames(30);  // about 0.5 s: speed about 4, below 10
    // Guards the premise. At a speed of 10, half of gear one's target of 20, the tap would be a
    // valid one and the checks below would prove nothing.
    ASSERT_LT(rig.rc.vehicleCurrentSpeed, 10.0f);
    rig.TapFrame();
    EXPECT_EQ(rig.rc.currentGear, 1);
    EXPECT_EQ(rig.manager.GetCurrentBehaviour(), BehaviourType::Acceleration);
}

TEST(InputManager, TapInTheWindowShiftsOnceAndOpensTheNextWindowAtOnce) {
    RunRig rig;
    rig.StartRun();
    while (rig.rc.vehicleCurrentSpeed < 12.0f) rig.Frames(1);
    // The loop above stops at the first frame with a speed of 12 or more, past the opening at 10
    // and well short of the braking limit at 19.
    rig.TapFrame();
    EXPECT_EQ(rig.rc.currentGear, 2) << "the same tap must not shift twice";
    EXPECT_EQ(rig.manager.GetCurrentBehaviour(), BehaviourType::Boost);
    // The wait for the next tap must already run again in the frame of the shift, which is why the
    // gear check above guards against one press serving both waits.
    EXPECT_TRUE(rig.input->IsTaskRunning(rig.input->waitForClickInput));
    EXPECT_EQ(rig.gearText->text, "2/5");
    // Three further frames without a new press show that the reopened wait doesn't pick up the old
    // one late.
    rig.Frames(3);
    EXPECT_EQ(rig.rc.currentGear, 2);
}

TEST(InputManager, ShiftTargetCountsFromTheSpeedAtTheTap) {
    struct Case {
        bool redZone;
        float expectedTarget;
    };
    // The red-zone penalty is a whole-number division: 20 / 3 gives 6, so the gear adds 14 and the
    // target is 49. With fractions it would be about 48.3.
    for (const Case c : {Case{false, 55.0f}, Case{true, 49.0f}}) {  // 35 + 20, or 35 + (20 - 20 / 3)
        RunRig rig;
        rig.Frames(1);
        rig.rc.currentGear = 2;
        rig.rc.vehicleCurrentSpeed = 35.0f;
        // The gauge isn't started in this test, so the flag is set by hand. It is static and
        // outlives the rig, hence the check that StartTimer clears it.
        brellow::RPMMeter::isRedZone = c.redZone;
        rig.input->StartTimer(true);
        EXPECT_FLOAT_EQ(rig.rc.vehicleTargetSpeed, c.expectedTarget);
        EXPECT_FALSE(brellow::RPMMeter::isRedZone);
    }
}

TEST(InputManager, MissedWindowBrakesInTheFirstFrameWithin1OfTheTarget) {
    RunRig rig;
    rig.StartRun();
    float previous = 0.0f;
    int frames = 0;
    // The limit of 600 frames, about ten seconds, ends the loop if braking never comes; the
    // behaviour check after it then fails instead of the test hanging.
    while (rig.manager.GetCurrentBehaviour() == BehaviourType::Acceleration && frames++ < 600) {
        previous = rig.rc.vehicleCurrentSpeed;
        rig.Frames(1);
    }
    EXPECT_EQ(rig.manager.GetCurrentBehaviour(), BehaviourType::Brake);
    EXPECT_GE(rig.rc.vehicleCurrentSpeed, 19.0f);
    // Together with the check above, this pins the crossing to one frame: the speed was below 19
    // before it and at least 19 after it, with braking already chosen.
    EXPECT_LT(previous, 19.0f);
}

TEST(InputManager, LastGearAndTopGearSignalsWithFiveGears) {
    RunRig rig;
    rig.Frames(1);
    rig.rc.currentGear = 2;
    struct Step {
        int gearAfter;
        int lastGearAnimates;
        int gaugeCloses;
    };
    // The recorder's counts add up over the steps. The 1 for LastGear at gear 5 therefore means
    // that it fired on reaching gear 4 and not again.
    for (const Step s : {Step{3, 0, 0}, Step{4, 1, 0}, Step{5, 1, 1}}) {
        rig.rc.vehicleCurrentSpeed = 0;
        rig.input->StartTimer(true);
        EXPECT_EQ(rig.rc.currentGear, s.gearAfter);
        EXPECT_EQ(rig.recorder.Count("trigger:LastGear.Animate"), s.lastGearAnimates) << s.gearAfter;
        EXPECT_EQ(rig.recorder.Count("trigger:RPMPanel.CloseGamePlay"), s.gaugeCloses) << s.gearAfter;
    }
    EXPECT_TRUE(rig.stop.isLastGear);
}

TEST(InputManager, TopSpeedWaitStopsWithin3OfTheTarget) {
    struct Case {
        float speed;
        bool stops;
        const char* banner;
    };
    // The range includes its lower end, 60 - 3 = 57, but not the target itself. The banner drops
    // the fraction before doubling: 57.9 becomes 57, then 114 and not 115.
    const Case cases[] = {{56.9f, false, ""}, {57.0f, true, "114 MPH"}, {57.9f, true, "114 MPH"}, {60.0f, false, ""}};
    for (const Case& c : cases) {
        RunRig rig;
        rig.Frames(1);
        rig.manager.currentRoadBehaviour = {BehaviourType::Boost, &rig.boost};
        rig.rc.vehicleTargetSpeed = 60.0f;
        rig.rc.vehicleCurrentSpeed = c.speed;
        // No frame runs between starting the task and the checks, so its first pass, up to its
        // first wait, has to make the decision.
        rig.input->waitForBusStop = rig.input->StartTask(rig.input->WaitForBusStop());
        EXPECT_EQ(rig.manager.GetCurrentBehaviour() == BehaviourType::Stop, c.stops) << c.speed;
        EXPECT_EQ(rig.maxSpeed->text, c.banner) << c.speed;
    }
}

TEST(InputManager, ReviveInGearTwoRestartsInGearThreeQuietly) {
    RunRig rig;
    rig.Frames(1);
    rig.rc.currentGear = 2;
    rig.rc.vehicleTargetSpeed = 45.0f;  // what gear 2 had
    rig.flow->isRevived = true;
    // With isRevived set, the start moves on one gear instead of beginning at gear one, keeps the
    // saved target and uses up the flag, so that a later start is an ordinary one.
    rig.bus->BusMovementStart();
    EXPECT_EQ(rig.rc.currentGear, 3);
    EXPECT_EQ(rig.gearText->text, "3/5");
    EXPECT_FLOAT_EQ(rig.rc.vehicleTargetSpeed, 45.0f);
    EXPECT_FALSE(rig.flow->isRevived);
    // The quiet part: an upshift by revive must not play the flame.
    EXPECT_EQ(rig.recorder.Count("particles:Flame"), 0);
}

}  // namespace
