/*
 * Runs a chain of timed spawns: StartGeneration draws a wait and a kind, WaitTillInstantiate
 * sleeps, places a copy and schedules the next, until StopGeneration cancels the chain. Copies in
 * use share an index with their kind in instantiatedKinds_; retired ones wait in spare_ under that
 * kind. Start has to run first, because it counts the kinds and sizes the spare lists.
 */
#include "game/world/ObstacleGeneration.h"

#include "game/driving/BusSystem.h"
#include "game/flow/GameStateManager.h"
#include "engine/MeshRenderer.h"

#include "engine/GameObject.h"
#include "engine/Particles.h"
#include "engine/Random.h"

namespace brellow {

engine::Vec3 ObstacleList::obstaclePos() const { return obstacle ? obstacle->transform().position() : engine::Vec3{}; }

engine::Quat ObstacleList::obstacleAngle() const { return obstacle ? obstacle->transform().rotation() : engine::Quat{}; }

void ObstacleGeneration::Start() {
    obstacleCount = static_cast<int>(obstacleLists.size());
    instantiatedObjs.reserve(64);  // a run's obstacles, so spawning rarely grows the list
    instantiatedKinds_.reserve(64);
    spare_.resize(obstacleLists.size());
    for (auto& spares : spare_) spares.reserve(64);
}

void ObstacleGeneration::StartGeneration(bool longerTimer) {
    engine::Random* random = scene().services().random;
    if (!random || obstacleCount == 0) return;
    waitTime = random->Range(longerTimer ? 2.0f : 1.0f, maxTimeTillCreate);
    // The upper bound is exclusive, so three kinds give 0, 1 or 2, each a valid index into
    // obstacleLists.
    randomObstacleNumber = random->Range(0, obstacleCount);
    obstacleTask = StartTask(WaitTillInstantiate());
    instantiatePos = obstacleLists[static_cast<std::size_t>(randomObstacleNumber)].obstaclePos();
}

void ObstacleGeneration::StopGeneration() {
    StopTask(obstacleTask);
    // Retired rather than destroyed: the next run reuses them.
    for (std::size_t i = 0; i < instantiatedObjs.size(); ++i) {
        instantiatedObjs[i]->SetActive(false);
        // The kind at the same index picks the spare list, so both vectors must be filled and
        // cleared together.
        spare_[static_cast<std::size_t>(instantiatedKinds_[i])].push_back(instantiatedObjs[i]);
    }
    instantiatedObjs.clear();
    instantiatedKinds_.clear();
}

engine::GameObject& ObstacleGeneration::TakeCopy(int kind) {
    auto& spares = spare_[static_cast<std::size_t>(kind)];
    if (spares.empty()) return scene().Instantiate(obstacleLists[static_cast<std::size_t>(kind)].copy);
    engine::GameObject& copy = *spares.back();
    spares.pop_back();
    copy.SetActive(true);  // DetectCollision shows its mesh again
    return copy;
}

engine::Task ObstacleGeneration::WaitTillInstantiate() {
    co_await engine::Seconds(waitTime);
    const GameStateManager* flow = GameStateManager::Instance;
    const float busX = flow && flow->busSystem ? flow->busSystem->transform().position().x : 0.0f;
    // Read after the wait because the bus may have moved meanwhile: a bus at x 40 with an offset
    // of 30 gives 70. Height and side stay the template's.
    instantiatePos.x = busX + offsetValue;
    const ObstacleList& kind = obstacleLists[static_cast<std::size_t>(randomObstacleNumber)];
    engine::GameObject& copy = TakeCopy(randomObstacleNumber);
    copy.transform().SetPosition(instantiatePos);
    copy.transform().SetRotation(kind.obstacleAngle());
    instantiatedObjs.push_back(&copy);
    instantiatedKinds_.push_back(randomObstacleNumber);
    // Replaces obstacleTask with the next wait, so StopGeneration cancels the spawn that is now
    // pending.
    StartGeneration(false);
}

void DetectCollision::OnEnable() {
    mesh_ = gameObject().GetComponent<engine::MeshRenderer>();
    const auto& children = gameObject().children();
    burst_ = children.empty() ? nullptr : children.front()->GetComponent<engine::ParticleSystem>();
    // A reused copy may have burst in an earlier run.
    if (mesh_) mesh_->SetEnabled(true);
}

void DetectCollision::OnTriggerEnter(engine::GameObject& /*other*/) {
    // Only the mesh goes; the object stays active so the burst can play, and stays listed until
    // StopGeneration retires it.
    if (mesh_) mesh_->SetEnabled(false);
    if (burst_) burst_->Play();
}

}  // namespace brellow
