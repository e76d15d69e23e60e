// Obstacles: the first comes 2 to maxTimeTillCreate seconds after the start,
// ahead of the bus at the template's height, side and turn; ending the run
// removes them all; the bus running into one bursts it.
#include "game/driving/DrivingRig.h"

#include "game/driving/BusSystem.h"
#include "game/world/ObstacleGeneration.h"
#include "engine/MeshRenderer.h"
#include "game/world/WorldData.h"

#include "engine/GameObject.h"
#include "engine/TriggerVolume.h"

#include <gtest/gtest.h>

namespace {

// A scene with the bus at x = 10 and a single obstacle kind, so each spawn is a Cone and its place
// can be worked out in advance.
class ObstacleRig : public driving_test::WorldScene {
public:
    ObstacleRig() {
        brellow::RoadData road;
        road.obstacleOffset = 30;
        // The shortest wait is 2 s, so a longest wait of 2 leaves no spread and makes the moment
        // of the first spawn exact.
        road.maxTimeTillCreate = 2;
        brellow::ObstacleKindData cone;
        cone.name = "Cone";
        cone.position = {0, 0.35f, 0.6f};
        cone.rotation = {0, 30, 0};
        cone.look = {engine::MeshPart{}};
        cone.triggerSize = {0.5f, 0.7f, 0.5f};
        cone.burstEffect = "coneBurst";
        road.obstacleKinds = {cone};

        engine::Scene::BuildScope build(scene);
        auto& flow = Add<brellow::GameStateManager>("Flow");
        busObject = &scene.CreateObject("Bus");
        busObject->transform().localPosition = {10, 0, 0};
        flow.busSystem = &busObject->AddComponent<brellow::BusSystem>();
        generation = &Add<brellow::ObstacleGeneration>("Obstacles");
        brellow::BuildObstacleKinds(scene, road, *generation);
    }

    engine::GameObject* busObject = nullptr;
    brellow::ObstacleGeneration* generation = nullptr;
};

TEST(ObstacleGeneration, WithALongestWaitOf2TheFirstComesExactly2sAfterTheStart) {
    ObstacleRig rig;
    // Steps of 0.25 s are exact in binary, so eight of them add up to 2 s with no rounding that
    // could shift the spawn by a frame.
    rig.Frames(1, 0.25);
    rig.generation->StartGeneration(true);
    EXPECT_FLOAT_EQ(rig.generation->waitTime, 2.0f);
    rig.Frames(7, 0.25);
    EXPECT_TRUE(rig.generation->instantiatedObjs.empty()) << "1.75 s";
    rig.Frames(1, 0.25);
    ASSERT_EQ(rig.generation->instantiatedObjs.size(), 1u) << "2 s";

    const engine::Transform& spawned = rig.generation->instantiatedObjs[0]->transform();
    // The bus stands at 10 and the offset is 30.
    EXPECT_FLOAT_EQ(spawned.position().x, 40.0f);  // bus x + offsetValue
    EXPECT_FLOAT_EQ(spawned.position().y, 0.35f);
    EXPECT_FLOAT_EQ(spawned.position().z, 0.6f);
    EXPECT_EQ(spawned.rotation(), rig.generation->obstacleLists[0].obstacleAngle());
}

TEST(ObstacleGeneration, EndingTheRunWhileASpawnIsPendingLeavesNoObstacle) {
    ObstacleRig rig;
    rig.Frames(1, 0.25);
    rig.generation->StartGeneration(true);
    rig.Frames(8, 0.25);
    ASSERT_EQ(rig.generation->instantiatedObjs.size(), 1u);
    rig.generation->StopGeneration();
    // Five seconds, longer than the 2 s wait, so a spawn still pending when the run ended would
    // have shown up by now.
    rig.Frames(20, 0.25);
    EXPECT_TRUE(rig.generation->instantiatedObjs.empty());
    // Spawned obstacles are gone, so the name lookup must give back the template itself.
    EXPECT_EQ(rig.scene.Find("Cone"), rig.generation->obstacleLists[0].obstacle) << "only the inactive template is left";
}

TEST(ObstacleGeneration, TheBusRunningIntoAnObstacleBurstsIt) {
    ObstacleRig rig;
    // The bus needs a trigger volume of its own to meet the obstacle's; the other tests leave it
    // out.
    rig.busObject->AddComponent<engine::TriggerVolume>(engine::Vec3{}, engine::Vec3{4, 2, 2});
    rig.Frames(1, 0.25);
    rig.generation->StartGeneration(true);
    rig.Frames(8, 0.25);
    ASSERT_EQ(rig.generation->instantiatedObjs.size(), 1u);
    engine::GameObject& obstacle = *rig.generation->instantiatedObjs[0];
    EXPECT_TRUE(obstacle.GetComponent<engine::MeshRenderer>()->enabled());

    // Puts the bus at the obstacle's x of 40; from its start at 10 it was 30 units away.
    rig.busObject->transform().SetPosition({40, 0, 0});
    rig.Frames(1, 0.02);
    // The burst switches the mesh off but leaves the object in place for now, so the reference
    // taken earlier can still be read here.
    EXPECT_FALSE(obstacle.GetComponent<engine::MeshRenderer>()->enabled());
    EXPECT_EQ(rig.recorder.Count("particles:Burst"), 1);
}

}  // namespace
