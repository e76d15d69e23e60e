// The component on every bus object: moves the bus along +x by its speed
// each fixed step of a run, reports speed and score, spins the wheels and
// fades the speed lines; between runs it stands at the level's start point.
#pragma once

#include "game/core/Ticks.h"

#include "engine/Component.h"
#include "engine/Math.h"

#include <vector>

namespace engine {
class GameObject;
class ParticleSystem;
}  // namespace engine

namespace brellow {

class BusBehaviourManager;
class RoadConfig;

class BusSystem final : public engine::Component, public IFixedTick, public ILateTick {
public:
    RoadConfig* roadConfig = nullptr;
    BusBehaviourManager* busBehaviourManager = nullptr;
    std::vector<engine::GameObject*> wheels;
    engine::ParticleSystem* smokeParticle = nullptr;  ///< after a failed run (run lifecycle)
    engine::ParticleSystem* flameParticle = nullptr;  ///< on each shift (gear input)
    engine::ParticleSystem* dustParticle = nullptr;   ///< while under way
    engine::Vec3 initPos;
    int listCount = 0;  ///< entries of GameStateManager::initPosPointsX

    /// Start point for the player's level, then ResetPos.
    void SetInitPos();
    /// World position = initPos.
    void ResetPos();
    /// Registers for fixed and late ticks, enters Acceleration, dust on.
    void BusMovementStart();
    /// Unregisters, dust off. A second call changes nothing.
    void BusMovementEnd();
    void FixedTick() override;
    void LateTick() override;
    /// Speed lines' start alpha = clamp(speed / 100, 0, 0.8).
    void ChangeParticleColor();

protected:
    void OnEnable() override;
};

}  // namespace brellow
