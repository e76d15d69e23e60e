#include "game/scene/SceneWiring.h"

#include "game/presentation/CameraMovement.h"
#include "game/world/ObstacleGeneration.h"
#include "game/world/WorldData.h"

#include "engine/GameObject.h"
#include "engine/Particles.h"
#include "engine/Scene.h"

namespace brellow {

namespace {

// Where the camera rests around the bus (bus-local: +x ahead, the camera on
// the -z side looking across the road at the bus). Each looks down past the
// bus so it sits whole in the lower middle of the portrait screen, under
// the rating words and over the gauge. The pull-back point is the farthest
// out (its |z| ends the opening pull-back) and the farthest behind (its x
// ends the gear jolt). Eighths of a metre: the rig's sums stay exact.
struct CameraPoint {
    const char* name;
    engine::Vec3 position;
    engine::Vec3 euler;
};
constexpr CameraPoint kCameraPoints[] = {
    {"PointOne", {5.0f, 4.25f, -10.25f}, {15, -25, 0}},    // front three-quarter: the menu and the start of a run
    {"PointTwo", {-7.75f, 5.5f, -13.75f}, {15, 30, 0}},   // pulled back behind; the gear jolt's target
    {"PointThree", {-4.25f, 4.25f, -12.375f}, {13, 20, 0}}, // rear three-quarter while driving
    {"PointFour", {8.0f, 3.75f, -9.375f}, {12, -40, 0}},   // swung round to the front at the end of a completed run
};

void BuildCameraRig(engine::Scene& scene, World& world) {
    engine::GameObject& rig = scene.CreateObject("CameraRig");
    engine::GameObject& camera = scene.CreateObject("MainCamera", &rig);
    camera.transform().localPosition = kCameraPoints[0].position;
    camera.transform().SetLocalEulerAngles(kCameraPoints[0].euler);
    CameraMovement& movement = camera.AddComponent<CameraMovement>();
    engine::Transform* points[4] = {};
    for (int i = 0; i < 4; ++i) {
        engine::GameObject& point = scene.CreateObject(kCameraPoints[i].name, &rig);
        point.transform().localPosition = kCameraPoints[i].position;
        point.transform().SetLocalEulerAngles(kCameraPoints[i].euler);
        points[i] = &point.transform();
    }
    movement.pointOne = points[0];
    movement.pointTwo = points[1];
    movement.pointThree = points[2];
    movement.pointFour = points[3];
    world.cameraRig = &rig;
}

}  // namespace

World BuildWorld(engine::Scene& scene, const RoadData& road) {
    World world;
    BuildCameraRig(scene, world);
    world.road = &BuildRoad(scene, road);
    engine::GameObject& obstacleObject = scene.CreateObject("Obstacles");
    world.obstacles = &obstacleObject.AddComponent<ObstacleGeneration>();
    BuildObstacleKinds(scene, road, *world.obstacles, &obstacleObject);
    engine::GameObject& speedLines = scene.CreateObject("SpeedLines", world.cameraRig);
    speedLines.transform().localPosition = {6, 2, 0};
    world.speedLines = &speedLines.AddComponent<engine::ParticleSystem>("speedLines");
    return world;
}

}  // namespace brellow
