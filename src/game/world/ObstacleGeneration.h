// Obstacles placed ahead of the bus at random intervals during a run; all
// removed when the run ends. They never stop the bus.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Scene.h"
#include "engine/Task.h"

#include <vector>

namespace engine {
class GameObject;
class MeshRenderer;
class ParticleSystem;
}  // namespace engine

namespace brellow {

/// One kind of obstacle: the placed template (kept inactive) and how to copy it.
struct ObstacleList {
    engine::GameObject* obstacle = nullptr;  ///< template placed at the height, side and turn copies take
    engine::Scene::Prefab copy;              ///< builds one copy of the template
    [[nodiscard]] engine::Vec3 obstaclePos() const;
    [[nodiscard]] engine::Quat obstacleAngle() const;
};

class ObstacleGeneration final : public engine::Component {
public:
    float offsetValue = 0.0f;        ///< how far ahead of the bus along x
    float maxTimeTillCreate = 2.0f;  ///< longest wait between two obstacles, seconds (>= 2)
    std::vector<ObstacleList> obstacleLists;  ///< at least one
    std::vector<engine::GameObject*> instantiatedObjs;
    int randomObstacleNumber = 0;
    int obstacleCount = 0;
    engine::Vec3 instantiatePos;
    engine::TaskHandle obstacleTask;
    float waitTime = 0.0f;

    /// Schedules the next obstacle after 2 (longerTimer) or 1 to maxTimeTillCreate seconds.
    void StartGeneration(bool longerTimer);
    /// Cancels the pending spawn and removes every obstacle of the run.
    void StopGeneration();
    engine::Task WaitTillInstantiate();

protected:
    void Start() override;

private:
    /// A copy of that kind: a retired one when there is one, so a run spawns without allocating.
    engine::GameObject& TakeCopy(int kind);

    std::vector<int> instantiatedKinds_;                  // kind of each entry of instantiatedObjs
    std::vector<std::vector<engine::GameObject*>> spare_;  // retired copies, inactive, by kind
};

/// On each obstacle: whatever enters its volume hides its mesh and plays the burst of its first child.
class DetectCollision final : public engine::Component {
protected:
    void OnEnable() override;
    void OnTriggerEnter(engine::GameObject& other) override;

private:
    engine::MeshRenderer* mesh_ = nullptr;
    engine::ParticleSystem* burst_ = nullptr;
};

}  // namespace brellow
