/*
 * Drives the bus along x at the speed the current behaviour sets, feeding the speed display and
 * the score on the way. BusMovementStart registers it with ProcessingUpdate and enters
 * Acceleration; BusMovementEnd unregisters it. SetInitPos chooses the starting x for the level,
 * and ResetPos returns the bus there.
 */
#include "game/driving/BusSystem.h"

#include "game/core/ProcessingUpdate.h"
#include "game/driving/BusBehaviourManager.h"
#include "game/driving/RoadConfig.h"
#include "game/flow/GameStateManager.h"
#include "game/screens/UIUpdatingManager.h"
#include "game/world/LevelManager.h"
#include "game/world/ScoreManager.h"

#include "engine/FrameTime.h"
#include "engine/GameObject.h"
#include "engine/Particles.h"

#include <algorithm>

namespace brellow {

void BusSystem::OnEnable() {
    const GameStateManager* flow = GameStateManager::Instance;
    listCount = flow ? static_cast<int>(flow->initPosPointsX.size()) : 0;
    // SetInitPos replaces only x, so y and z of the start come from here.
    initPos = transform().position();
}

void BusSystem::SetInitPos() {
    const GameStateManager* flow = GameStateManager::Instance;
    const int level = LevelManager::Instance ? LevelManager::Instance->Level() : 1;
    const int count = flow ? std::min(listCount, static_cast<int>(flow->initPosPointsX.size())) : 0;
    // The largest a that divides the level wins: with 4 points, level 6 takes the third and level
    // 5 the first. As 1 divides every level, x stays unchanged only when there are no points.
    for (int a = count; a >= 1; --a) {
        if (level % a == 0) {
            initPos.x = static_cast<float>(flow->initPosPointsX[static_cast<std::size_t>(a - 1)]);
            break;
        }
    }
    ResetPos();
}

void BusSystem::ResetPos() { transform().SetPosition(initPos); }

void BusSystem::BusMovementStart() {
    // ProcessingUpdate and the behaviour manager must exist by now; the dust effect is optional.
    ProcessingUpdate::Instance->Add(this);
    busBehaviourManager->ChangeBehaviour(BehaviourType::Acceleration);
    if (dustParticle) dustParticle->Play();
}

void BusSystem::BusMovementEnd() {
    ProcessingUpdate::Instance->Remove(this);
    if (dustParticle) dustParticle->Stop();
}

void BusSystem::FixedTick() {
    const float step = Time().deltaTime;
    // Runs before the speed is read, so this step already moves at the updated speed.
    busBehaviourManager->Behave(step);
    const float speed = roadConfig->vehicleCurrentSpeed;
    transform().localPosition += engine::Vec3{1, 0, 0} * speed * step;
    if (UIUpdatingManager* ui = UIUpdatingManager::Instance) ui->ChangeSpeedValue(static_cast<int>(speed));
    // A tenth of the speed per step, whatever the step's length.
    if (ScoreManager* score = ScoreManager::Instance) score->IncreaseScore(speed / 10.0f);
}

void BusSystem::LateTick() {
    ChangeParticleColor();
    const int perGear = std::clamp(roadConfig->vehicleSpeedValue, 0, 105);
    // Degrees turned per call: a speed value of 20 gives 1000, and anything above 105 counts as
    // 105.
    const auto degrees = static_cast<float>(perGear * 50);
    for (engine::GameObject* wheel : wheels) {
        engine::Transform& t = wheel->transform();
        t.RotateAround(t.position(), {0, 0, 1}, degrees);
    }
}

void BusSystem::ChangeParticleColor() {
    const GameStateManager* flow = GameStateManager::Instance;
    if (!flow || !flow->speedMoveParticle) return;
    // Opacity follows speed: 50 gives 0.5, and from 80 upwards it stays at 0.8.
    flow->speedMoveParticle->startColor.a = engine::Clamp(roadConfig->vehicleCurrentSpeed / 100.0f, 0.0f, 0.8f);
}

}  // namespace brellow
