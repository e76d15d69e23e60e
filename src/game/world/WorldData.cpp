/*
 * Turns designer data into stations, road segments and obstacle prefabs, and can push edited road
 * data into a running game. Loading produces plain data for the road; BuildRoad and
 * BuildObstacleKinds then make scene objects from it in the same order. ApplyRoadEdits relies on
 * that order, pairing new data with live segments and obstacle kinds by index. Obstacle prefabs
 * carry their own copy of the data, so swapping a prefab changes later copies only.
 */
#include "game/world/WorldData.h"

#include "game/world/LookData.h"
#include "game/world/ObstacleGeneration.h"
#include "game/world/PlatformData.h"
#include "game/world/PlatformScrolling.h"

#include "engine/GameObject.h"
#include "engine/Particles.h"
#include "engine/Scene.h"
#include "engine/TriggerVolume.h"

#include <string>

namespace brellow {

namespace {

using data::DataNode;

constexpr std::size_t kMinStations = 12;

engine::Scene::Prefab MakeScenery(std::string name, std::vector<engine::MeshPart> look) {
    // Name and look are captured by value, so the prefab keeps working after the loaded data is
    // gone.
    return [name = std::move(name), look = std::move(look)](engine::Scene& scene, engine::GameObject* parent) -> engine::GameObject& {
        engine::GameObject& object = scene.CreateObject(name, parent);
        object.AddComponent<engine::MeshRenderer>(look);
        return object;
    };
}

engine::Scene::Prefab MakeObstacle(const ObstacleKindData& kind) {
    // Holds its own copy of the kind; a later edit has to replace the prefab, as ApplyRoadEdits
    // does.
    return [kind](engine::Scene& scene, engine::GameObject* parent) -> engine::GameObject& {
        engine::GameObject& object = scene.CreateObject(kind.name, parent);
        object.transform().SetPosition(kind.position);
        object.transform().SetRotation(engine::Quat::Euler(kind.rotation));
        object.AddComponent<engine::MeshRenderer>(kind.look);
        object.AddComponent<engine::TriggerVolume>(engine::Vec3{}, kind.triggerSize);
        // DetectCollision plays the particle effect of the first child.
        engine::GameObject& burst = scene.CreateObject("Burst", &object);
        burst.AddComponent<engine::ParticleSystem>(kind.burstEffect);
        object.AddComponent<DetectCollision>();
        return object;
    };
}

void CheckPositive(const DataNode& node, std::string_view field, engine::Vec3 v) {
    // An absent field is passed over here, so only sizes that were given are judged; a size of (2,
    // 0, 3) fails on its y.
    if (node.Has(field) && (v.x <= 0 || v.y <= 0 || v.z <= 0)) node.Fail(field, "three sizes above 0");
}

}  // namespace

StationList LoadStationList(const DataNode& root) {
    StationList list;
    int previousMark = 0;
    for (const DataNode& node : root.Array("stations", kMinStations)) {
        Station station;
        const std::string name = node.String("name");
        station.distance = node.Int("distance", 1);
        // The station is the first whose mark lies beyond the score, so marks must rise.
        if (!list.stations.empty() && station.distance <= previousMark) {
            // Marks 100, 250, 250 fail at the third station, as an equal mark would leave it never
            // chosen.
            node.Fail("distance", "above the previous station's mark (" + std::to_string(previousMark) + ")");
        }
        // Kept for the next pass; the first station has nothing to compare with and passes at any
        // mark from 1 up.
        previousMark = station.distance;
        station.goldPerHour = node.Int("goldPerHour", 1, 1'000'000);
        station.rewardGoldofStation = node.Int("rewardGoldofStation", 0, 100'000'000);
        station.station = MakeScenery(name, ReadLook(node, "look"));
        list.stations.push_back(std::move(station));
    }
    return list;
}

RoadData LoadRoadData(const DataNode& root) {
    RoadData road;
    road.startPoints = root.IntArray("startPoints");
    for (const DataNode& node : root.Array("segments", 1)) {
        SegmentData segment;
        segment.position = node.Vec3("position");
        // The least distance is 0.01, so a recycled segment lands ahead of its target rather than
        // on it.
        segment.OffsetValue = node.Float("OffsetValue", 0.01f);
        segment.look = ReadLook(node, "look");
        road.segments.push_back(std::move(segment));
    }

    const DataNode obstacles = root.Object("obstacles");
    road.obstacleOffset = obstacles.Float("offsetValue", 0.0f, 10000.0f);
    // The first obstacle waits at least 2 s, so the longest wait cannot be shorter.
    road.maxTimeTillCreate = obstacles.Float("maxTimeTillCreate", 2.0f, 3600.0f);
    for (const DataNode& node : obstacles.Array("kinds", 1)) {
        ObstacleKindData kind;
        kind.name = node.String("name");
        kind.position = node.Vec3("position");
        kind.rotation = node.Vec3Or("rotation", {});
        kind.look = ReadLook(node, "look");
        kind.triggerSize = node.Vec3("triggerSize");
        CheckPositive(node, "triggerSize", kind.triggerSize);
        kind.burstEffect = node.String("burst");
        road.obstacleKinds.push_back(std::move(kind));
    }
    return road;
}

engine::GameObject& BuildRoad(engine::Scene& scene, const RoadData& road, engine::GameObject* parent) {
    engine::GameObject& roadObject = scene.CreateObject("Road", parent);
    for (std::size_t i = 0; i < road.segments.size(); ++i) {
        const SegmentData& segment = road.segments[i];
        engine::GameObject& object = scene.CreateObject("Segment" + std::to_string(i), &roadObject);
        object.transform().SetPosition(segment.position);
        object.AddComponent<engine::MeshRenderer>(segment.look);
        object.AddComponent<PlatformData>().OffsetValue = segment.OffsetValue;
    }
    roadObject.AddComponent<PlatformScrolling>();
    // Comes after the loop because SetParent links only the children that exist when it runs.
    roadObject.AddComponent<AutoNextPlaformSetter>().SetParent();
    return roadObject;
}

std::vector<std::string> ApplyRoadEdits(engine::GameObject& road, ObstacleGeneration& generation,
                                        const RoadData& current, const RoadData& edited) {
    std::vector<std::string> waiting;
    const std::vector<engine::GameObject*>& segments = road.children();
    // The edit has to match both the data in force and the live child count; otherwise the new
    // shape waits for the next start.
    bool sameShape = edited.segments.size() == current.segments.size() && segments.size() == edited.segments.size();
    for (std::size_t i = 0; sameShape && i < edited.segments.size(); ++i) {
        sameShape = edited.segments[i].position == current.segments[i].position &&
                    edited.segments[i].OffsetValue == current.segments[i].OffsetValue;
    }
    if (!sameShape) waiting.push_back("segments of another number, place or length");
    // Looks are applied even when the shape has to wait: with 5 live segments and 7 edited ones,
    // the first 5 change.
    for (std::size_t i = 0; i < edited.segments.size() && i < segments.size(); ++i) {
        if (auto* look = segments[i]->GetComponent<engine::MeshRenderer>()) look->parts = edited.segments[i].look;
    }
    generation.offsetValue = edited.obstacleOffset;
    generation.maxTimeTillCreate = edited.maxTimeTillCreate;
    // Kinds are paired by index, so a different count leaves no reliable pairing and all of them
    // wait; the offset and timing above are already in force.
    if (edited.obstacleKinds.size() != generation.obstacleLists.size()) {
        waiting.push_back("obstacle kinds of another number");
        return waiting;
    }
    for (std::size_t i = 0; i < edited.obstacleKinds.size(); ++i) {
        ObstacleList& entry = generation.obstacleLists[i];
        // Obstacles spawned from this prefab get the whole edited kind, trigger size and burst
        // included; those already spawned are not touched.
        entry.copy = MakeObstacle(edited.obstacleKinds[i]);
        // The placed template was made from the old prefab, so its look is updated directly; its
        // position, rotation and trigger size stay as placed.
        if (auto* look = entry.obstacle ? entry.obstacle->GetComponent<engine::MeshRenderer>() : nullptr) {
            look->parts = edited.obstacleKinds[i].look;
        }
    }
    return waiting;
}

void BuildObstacleKinds(engine::Scene& scene, const RoadData& road, ObstacleGeneration& generation, engine::GameObject* parent) {
    generation.offsetValue = road.obstacleOffset;
    generation.maxTimeTillCreate = road.maxTimeTillCreate;
    // Appends one entry per kind, so the generator's list should be empty beforehand; a second
    // call would double it, and ApplyRoadEdits would then report another number of kinds.
    for (const ObstacleKindData& kind : road.obstacleKinds) {
        ObstacleList entry;
        entry.copy = MakeObstacle(kind);
        // The template only marks where copies go: inactive, it neither collides nor draws.
        engine::GameObject& placed = scene.Instantiate(entry.copy, parent);
        placed.SetActive(false);
        entry.obstacle = &placed;
        generation.obstacleLists.push_back(std::move(entry));
    }
}

}  // namespace brellow
