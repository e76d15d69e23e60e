// Bus motion per fixed step, the speed label, the speed lines, the wheels and
// the start point chosen by level.
#include "game/driving/DrivingRig.h"

#include "game/driving/BusSystem.h"

#include "engine/GameObject.h"
#include "engine/Particles.h"
#include "engine/Ui.h"

#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

namespace {

using driving_test::DrivingRig;

// Adds a bus with one wheel to the driving rig and connects it to the run lifecycle, the labels,
// the score and the level. The speed value is 30 with 5 gears. The pointers do not own anything:
// the objects belong to the scene in the base class.
class BusRig : public DrivingRig {
public:
    explicit BusRig(std::vector<int> startPoints = {}) : DrivingRig(30, 5) {
        // Components added inside the scope become the Instance of their type only when it ends,
        // so the fields below are filled in before that happens.
        engine::Scene::BuildScope build(scene);
        flow = &Add<brellow::GameStateManager>("Flow");
        flow->initPosPointsX = std::move(startPoints);
        flow->speedMoveParticle = &Add<engine::ParticleSystem>("SpeedLines");
        ui = &Add<brellow::UIUpdatingManager>("UI");
        ui->speed = &Add<engine::Text>("Speed");
        score = &Add<brellow::ScoreManager>("Score");
        level = &Add<brellow::LevelManager>("Level");
        engine::GameObject& busObject = scene.CreateObject("Bus");
        // Height and depth are not zero, so the start point test can tell that SetInitPos changes
        // x alone.
        busObject.transform().localPosition = {0, 0.5f, 0.25f};
        bus = &busObject.AddComponent<brellow::BusSystem>();
        bus->roadConfig = &rc;
        bus->busBehaviourManager = &manager;
        wheel = &scene.CreateObject("Wheel", &busObject);
        // The wheel sits 1 unit away from the centre of the bus. A turn about the bus instead of
        // the wheel itself would move it, and the wheel test would notice.
        wheel->transform().localPosition = {1, 0, 0};
        bus->wheels = {wheel};
        flow->busSystem = bus;
    }

    brellow::GameStateManager* flow = nullptr;
    brellow::UIUpdatingManager* ui = nullptr;
    brellow::ScoreManager* score = nullptr;
    brellow::LevelManager* level = nullptr;
    brellow::BusSystem* bus = nullptr;
    engine::GameObject* wheel = nullptr;
};

TEST(BusSystem, EachFixedStepMovesBySpeedAndScoresATenthOfIt) {
    BusRig rig;
    rig.Frames(1);
    rig.rc.currentGear = 5;  // the top gear: Acceleration engages nothing more
    rig.rc.vehicleCurrentSpeed = 30.0f;
    rig.bus->BusMovementStart();
    // Read after the start, so that wherever the start puts the bus does not count as distance
    // driven.
    const float x = rig.bus->transform().position().x;
    // A frame of 0.02 s holds one fixed step: the bus moves 30 x 0.02 = 0.6 and scores 30 / 10 =
    // 3. Two more frames bring the score to 9.
    rig.Frames(1, 0.02);
    EXPECT_NEAR(rig.bus->transform().position().x - x, 0.6f, 1e-4f);
    EXPECT_NEAR(rig.score->score, 3.0f, 1e-4f);
    rig.Frames(2, 0.02);
    EXPECT_NEAR(rig.score->score, 9.0f, 1e-4f);
    EXPECT_EQ(rig.ui->speed->text, "60 MPH");
}

TEST(BusSystem, SpeedLabelIsTwiceTheWholeSpeed) {
    BusRig rig;
    rig.Frames(1);
    rig.manager.roadBehaviourData.clear();  // no behaviour changes the speed
    // The fraction is dropped before doubling: 29.9 becomes 29 and then 58. Doubling first would
    // give 59.8 and a label of 59 or 60.
    rig.rc.vehicleCurrentSpeed = 29.9f;
    rig.bus->FixedTick();
    EXPECT_EQ(rig.ui->speed->text, "58 MPH");
}

TEST(BusSystem, SpeedLinesFadeInWithTheSpeed) {
    // The alpha is a hundredth of the speed, limited to 0.8, so 80 and 140 look the same.
    const std::pair<float, float> cases[] = {{0.0f, 0.0f}, {50.0f, 0.5f}, {80.0f, 0.8f}, {140.0f, 0.8f}};
    for (const auto& [speed, alpha] : cases) {
        BusRig rig;
        rig.rc.vehicleCurrentSpeed = speed;
        rig.bus->ChangeParticleColor();
        EXPECT_FLOAT_EQ(rig.flow->speedMoveParticle->startColor.a, alpha) << speed;
    }
}

TEST(BusSystem, WheelsTurnBy50TimesTheClampedGearSpeedPerLatePass) {
    // The speed per gear is limited to 105 before it is multiplied: 50 x 20 = 1000, while 105 and
    // 120 both give 50 x 105 = 5250.
    const std::pair<int, float> cases[] = {{20, 1000.0f}, {120, 5250.0f}, {105, 5250.0f}};
    for (const auto& [perGear, degrees] : cases) {
        BusRig rig;
        rig.rc.vehicleSpeedValue = perGear;
        rig.bus->LateTick();
        // The angle is compared within one full turn, so 1000 degrees are expected as 280 and 5250
        // as 210.
        const float expected = std::fmod(degrees, 360.0f);
        EXPECT_NEAR(rig.wheel->transform().localEulerAngles().z, expected, 0.05f) << perGear;
        EXPECT_NEAR(rig.wheel->transform().position().x, 1.0f, 1e-4f) << "turned about its own position";
    }
}

TEST(BusSystem, StartPointFollowsTheLevel) {
    // The points do not simply repeat every four levels: level 6 takes 30, not 20. The rows fit a
    // choice by the largest of 4, 3, 2 and 1 that divides the level, so 5 gives the first point, 6
    // the third and 12 the fourth.
    const std::pair<int, float> cases[] = {{1, 10}, {2, 20}, {3, 30}, {4, 40}, {5, 10}, {6, 30}, {12, 40}};
    for (const auto& [level, x] : cases) {
        BusRig rig({10, 20, 30, 40});
        rig.level->level = level;
        rig.bus->SetInitPos();
        const engine::Vec3 at = rig.bus->transform().position();
        EXPECT_FLOAT_EQ(at.x, x) << "level " << level;
        EXPECT_FLOAT_EQ(at.y, 0.5f);
        EXPECT_FLOAT_EQ(at.z, 0.25f);
    }
}

TEST(BusSystem, ASecondMovementEndChangesNothing) {
    BusRig rig;
    rig.Frames(1);
    rig.rc.currentGear = 5;
    rig.bus->BusMovementStart();
    auto* loop = brellow::ProcessingUpdate::Instance;
    // Checking for one registered fixed tick first gives the zeros below their meaning: the tick
    // was there and has been removed.
    ASSERT_EQ(loop->countTicksFixed(), 1);
    rig.bus->BusMovementEnd();
    rig.bus->BusMovementEnd();
    EXPECT_EQ(loop->countTicksFixed(), 0);
    EXPECT_EQ(loop->countTicksLate(), 0);
}

}  // namespace

namespace {

TEST(BusSystem, FramesOfARunAllocateNothing) {
    BusRig rig({0, 20});
    rig.score->score = 0;
    rig.ui->gamePlayDist = &rig.Add<engine::Text>("Distance");
    // Room reserved in advance lets both labels change their text during the counted frames
    // without growing their buffers.
    rig.ui->speed->text.reserve(32);
    rig.ui->gamePlayDist->text.reserve(32);
    rig.Frames(1);
    rig.bus->BusMovementStart();  // Acceleration in gear 1 towards 30
    // These frames run before the counter exists, so whatever is allocated once at the start of a
    // run is not counted.
    rig.Frames(10);
    testing_support::AllocationCounter counter;
    rig.Frames(60);
    EXPECT_EQ(counter.Count(), 0u);
    // Shows that the counted frames really drove the bus. 70 frames at 8 per second come to about
    // 9.3, well above 5, whereas an idle scene would pass the allocation check without proving
    // anything.
    EXPECT_GT(rig.rc.vehicleCurrentSpeed, 5.0f);
}

}  // namespace
