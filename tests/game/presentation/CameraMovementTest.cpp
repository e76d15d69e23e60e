/*
 * Runs one camera through the stages of a drive in a real scene and checks its place, target and
 * speed: the snap to pointOne, the pull-back to pointTwo, the hand-over to pointThree, the gear
 * jolt, the stop and the reset. The fixture builds the scene, the update loop in which the camera
 * registers its tick, and the four points. Each test calls StartCamMovement, which overwrites the
 * camera's position, so a test that needs another starting place sets it afterwards and then steps
 * frames.
 */
#include "game/presentation/CameraMovement.h"

#include "game/core/ProcessingUpdate.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using brellow::CameraMovement;
using brellow::ProcessingUpdate;
using engine::Vec3;

// The rig's layout along the road: the bus drives towards +x, the camera
// sits behind it (-x) and to the side (-z); pointTwo is the pulled-back one.
class CameraMovementTest : public ::testing::Test {
protected:
    CameraMovementTest() {
        engine::Scene::BuildScope scope(scene);
        loop = &scene.CreateObject("ProcessingUpdate").AddComponent<ProcessingUpdate>();
        camera = &scene.CreateObject("Camera").AddComponent<CameraMovement>();
        // The hand-over tests depend on these numbers: z runs from -2 to -6 between pointOne and
        // pointTwo, and pointThree lies 3 units beyond pointTwo in x, so both thresholds are
        // crossed on the way and not met at the start.
        camera->pointOne = Point("One", {-4, 2, -2});
        camera->pointTwo = Point("Two", {-5, 3, -6});
        camera->pointThree = Point("Three", {-8, 3, -5});
        camera->pointFour = Point("Four", {-10, 6, -9});
    }

    engine::Transform* Point(const char* name, Vec3 position) {
        engine::GameObject& point = scene.CreateObject(name);
        point.transform().localPosition = position;
        return &point.transform();
    }

    [[nodiscard]] Vec3 CameraPosition() const { return camera->transform().position(); }
    void Frame(double seconds = 1.0 / 60.0) { scene.RunFrame(seconds); }

    engine::Scene scene;
    ProcessingUpdate* loop = nullptr;
    CameraMovement* camera = nullptr;
};

// Position and rotation are first set far from pointOne, so exact equality afterwards shows that
// both were copied at once and not eased.
TEST_F(CameraMovementTest, StartSnapsToPointOneAndPullsBackTowardsPointTwo) {
    camera->transform().localPosition = {50, 50, 50};
    camera->transform().localRotation = engine::Quat::Euler({0, 90, 0});
    camera->StartCamMovement();
    EXPECT_EQ(CameraPosition(), camera->pointOne->position());
    EXPECT_EQ(camera->transform().rotation(), camera->pointOne->rotation());
    EXPECT_EQ(camera->currentTargetPoint, camera->pointTwo);
    EXPECT_FLOAT_EQ(camera->currentSpeed, 0.7f);
    EXPECT_EQ(loop->countTicks(), 1);

    Frame();
    const Vec3 p = CameraPosition();
    EXPECT_LT(p.z, -2.0f);
    EXPECT_GT(p.z, -6.0f);
}

TEST_F(CameraMovementTest, AGearJoltClosesTenPercentInAFrameOfTwentyMsAtSpeedFive) {
    camera->StartCamMovement();
    camera->transform().localPosition = camera->pointThree->position();  // driving, then a shift
    camera->ChangeGearCam();
    const Vec3 start = CameraPosition();
    Frame(0.02);
    // Speed 5 times 0.02 s gives the tenth: from (-8, 3, -5) towards (-5, 3, -6) the camera should
    // reach (-7.7, 3, -5.1).
    const Vec3 expected = start + (camera->pointTwo->position() - start) * 0.1f;
    const Vec3 p = CameraPosition();
    EXPECT_NEAR(p.x, expected.x, 1e-5);
    EXPECT_NEAR(p.y, expected.y, 1e-5);
    EXPECT_NEAR(p.z, expected.z, 1e-5);
}

TEST_F(CameraMovementTest, PullBackHandsOverToPointThreeInTheFrameItPassesPointTwoLessAMargin) {
    camera->StartCamMovement();
    // The hand-over comes in the first frame whose |z| exceeds |pointTwo z| - 0.3 = 5.7.
    int frames = 0;
    // The frame cap turns a hand-over that never comes into a failed expectation below instead of
    // an endless loop.
    while (camera->currentTargetPoint == camera->pointTwo && frames < 2000) {
        // Kept from before the step, so the hand-over frame can be shown to be the first one past
        // 5.7.
        const float zBefore = std::fabs(CameraPosition().z);
        Frame();
        ++frames;
        if (camera->currentTargetPoint == camera->pointTwo) {
            EXPECT_LE(std::fabs(CameraPosition().z), 5.7f) << "frame " << frames;
        } else {
            EXPECT_GT(std::fabs(CameraPosition().z), 5.7f);
            EXPECT_LE(zBefore, 5.7f);
        }
    }
    EXPECT_EQ(camera->currentTargetPoint, camera->pointThree);
    EXPECT_FLOAT_EQ(camera->currentSpeed, 0.7f);
}

TEST_F(CameraMovementTest, GearJoltReturnsToDrivingOnceWithinATenthOfPointTwoInX) {
    camera->StartCamMovement();
    camera->StopCamMovement(false);
    camera->transform().localPosition = camera->pointThree->position();
    // StopCamMovement(false) took the camera off the loop, so it has to be added again or no frame
    // would move it.
    loop->Add(camera);
    camera->ChangeGearCam();
    int frames = 0;
    while (camera->currentTargetPoint == camera->pointTwo && frames < 2000) {
        Frame();
        ++frames;
        if (camera->currentTargetPoint == camera->pointTwo) {
            // While the jolt lasts, |x| must be at least 5.1; starting from 8, it returns to
            // driving only in the frame that goes below that.
            EXPECT_GE(std::fabs(CameraPosition().x) - 0.1f, 5.0f);
        }
    }
    EXPECT_LT(std::fabs(CameraPosition().x) - 0.1f, 5.0f);
    EXPECT_EQ(camera->currentTargetPoint, camera->pointThree);
    EXPECT_FLOAT_EQ(camera->currentSpeed, 0.7f);
}

TEST_F(CameraMovementTest, AFailedRunFreezesTheCameraAndACompletedOneDriftsToPointFour) {
    struct Case {
        bool complete;
        int ticksAfter;
        bool moves;
    };
    for (const Case c : {Case{false, 0, false}, Case{true, 1, true}}) {
        SCOPED_TRACE(c.complete);
        camera->StartCamMovement();
        camera->ChangeGearCam();
        Frame();
        camera->StopCamMovement(c.complete);
        camera->StopCamMovement(c.complete);  // a second stop changes nothing
        EXPECT_EQ(loop->countTicks(), c.ticksAfter);
        const Vec3 before = CameraPosition();
        for (int i = 0; i < 30; ++i) Frame();
        EXPECT_EQ(CameraPosition() != before, c.moves);
        if (c.complete) {
            // The stopped jolt must not take the camera back to pointThree.
            EXPECT_EQ(camera->currentTargetPoint, camera->pointFour);
            EXPECT_FLOAT_EQ(camera->currentSpeed, 0.5f);
        }
        // Both cases share one camera and loop; this takes off the tick that a completed run
        // keeps, so the next case starts with none.
        camera->StopCamMovement(false);
    }
}

TEST_F(CameraMovementTest, ResetPointSnapsToPointOne) {
    camera->StartCamMovement();
    // Moves the camera off pointOne first, otherwise the reset would have nothing to undo.
    for (int i = 0; i < 20; ++i) Frame();
    camera->ResetPoint();
    EXPECT_EQ(CameraPosition(), camera->pointOne->position());
    EXPECT_EQ(camera->currentTargetPoint, camera->pointOne);
}

}  // namespace
