// Designer data of the road and its stations:
//   stations.json  the stations in road order (marks, income, reward, look)
//   road.json      "startPoints", "segments", "obstacles" (the world part of the file)
#pragma once

#include "engine/MeshRenderer.h"
#include "game/world/Station.h"

#include "game/data/DataReader.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace brellow {

class ObstacleGeneration;

struct SegmentData {
    engine::Vec3 position;  ///< world position at load
    float OffsetValue = 0;  ///< segment length plus gap
    std::vector<engine::MeshPart> look;
};

struct ObstacleKindData {
    std::string name;
    engine::Vec3 position;  ///< height and side of every copy (x is replaced at spawn)
    engine::Vec3 rotation;  ///< Euler degrees
    std::vector<engine::MeshPart> look;
    engine::Vec3 triggerSize;
    std::string burstEffect;
};

struct RoadData {
    std::vector<int> startPoints;  ///< GameStateManager::initPosPointsX, by level
    std::vector<SegmentData> segments;
    float obstacleOffset = 0;      ///< ObstacleGeneration::offsetValue
    float maxTimeTillCreate = 2;
    std::vector<ObstacleKindData> obstacleKinds;
};

/// Reads stations.json: at least 12 stations with increasing marks.
[[nodiscard]] StationList LoadStationList(const data::DataNode& root);
/// Reads the world part of road.json.
[[nodiscard]] RoadData LoadRoadData(const data::DataNode& root);

/// The road object: one child per segment (PlatformData, engine::MeshRenderer) linked
/// in a ring, with PlatformScrolling and AutoNextPlaformSetter on it.
engine::GameObject& BuildRoad(engine::Scene& scene, const RoadData& road, engine::GameObject* parent = nullptr);
/// Edited road data while the game runs: every segment's look, the
/// obstacles' timing, and their kinds' looks for the obstacles spawned from
/// now on (and their templates). Returns what waits for the next start
/// (segments of another number, place or length; obstacle kinds of another
/// number), empty when all of it took effect.
[[nodiscard]] std::vector<std::string> ApplyRoadEdits(engine::GameObject& road, ObstacleGeneration& generation,
                                                      const RoadData& current, const RoadData& edited);

/// Places the inactive obstacle templates and fills the generator's figures and kinds.
void BuildObstacleKinds(engine::Scene& scene, const RoadData& road, ObstacleGeneration& generation,
                        engine::GameObject* parent = nullptr);

}  // namespace brellow
