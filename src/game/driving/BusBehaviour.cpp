/*
 * Each behaviour changes the one speed held in RoadConfig, step by step. Acceleration climbs from
 * rest and opens the tap window, Boost climbs on after a shift, while Brake and Stop slow the bus
 * and end the run through GameStateManager as failed or complete. One-shot flags keep events such
 * as opening the window from repeating on later steps.
 */
#include "game/driving/BusBehaviour.h"

#include "game/driving/InputManager.h"
#include "game/driving/RoadConfig.h"
#include "game/flow/GameStateManager.h"
#include "game/presentation/BusAnimationControl.h"
#include "game/presentation/SoundManager.h"
#include "game/world/GenerateStations.h"

#include "engine/Math.h"

namespace brellow {

namespace {

BusAnimationControl* BusAnimation() {
    GameStateManager* flow = GameStateManager::Instance;
    return flow ? flow->busAnimationController : nullptr;
}

void EndRun(bool tripComplete) {
    if (GameStateManager* flow = GameStateManager::Instance) flow->GameEnd(tripComplete);
}

}  // namespace

void Acceleration::OnBehaviourEnter() {
    const GameStateManager* flow = GameStateManager::Instance;
    // After a revive the target speed is left as it stands and the bus-up animation is skipped.
    if (!(flow && flow->isRevived)) {
        roadConfig->vehicleTargetSpeed = static_cast<float>(roadConfig->vehicleSpeedValue);
        if (BusAnimationControl* animation = BusAnimation()) animation->PlayBusUp();
    }
    isSpeedEnough = true;
    if (InputManager* input = InputManager::Instance) input->StartTimer(false);
}

void Acceleration::Behave(float stepTime) {
    RoadConfig& rc = *roadConfig;
    // The climb is 8 units a second per gear: in first gear with a target of 20, the half-way mark
    // of 10 comes after 1.25 seconds.
    rc.vehicleCurrentSpeed = engine::MoveTowards(rc.vehicleCurrentSpeed, rc.vehicleTargetSpeed,
                                                 stepTime * 8.0f * static_cast<float>(rc.currentGear));
    if (isSpeedEnough && rc.vehicleCurrentSpeed >= 0.5f * rc.vehicleTargetSpeed) {
        isSpeedEnough = false;
        InputManager* input = InputManager::Instance;
        if (!input) return;
        input->isShiftDone = false;
        // In the top gear there is nothing to shift to, so no detection starts.
        if (rc.currentGear < rc.numberOfGears) input->StartDetection();
    }
}

void Boost::OnBehaviourEnter() {
    if (BusAnimationControl* animation = BusAnimation()) animation->PlayGearChange();
    if (InputManager* input = InputManager::Instance) input->StartTimer(true);
}

void Boost::Behave(float stepTime) {
    RoadConfig& rc = *roadConfig;
    rc.vehicleCurrentSpeed = engine::MoveTowards(rc.vehicleCurrentSpeed, rc.vehicleTargetSpeed,
                                                 stepTime * 4.0f * static_cast<float>(rc.currentGear));
}

void Brake::OnBehaviourEnter() {
    currentPower = 0.0f;
    brakedApplied = true;
    if (SoundManager* sound = SoundManager::Instance) sound->PlayClip(sound->busBrake);
}

void Brake::Behave(float stepTime) {
    RoadConfig& rc = *roadConfig;
    currentPower += stepTime;
    // A stronger brakePower shortens the run through the curve: with enginePower 4 and brakePower
    // 0.5, curve time 1 is reached after 2 seconds.
    const float normalised = currentPower / (rc.enginePower * (1.0f - rc.brakePower));
    // The curve value is used as the whole loss for this step, without multiplying by stepTime.
    rc.vehicleCurrentSpeed = engine::MoveTowards(rc.vehicleCurrentSpeed, 0.0f, speed.Evaluate(normalised));
    if (rc.vehicleCurrentSpeed <= 0.0f && brakedApplied) {
        brakedApplied = false;
        EndRun(false);
    }
}

void Stop::OnBehaviourEnter() {}

void Stop::Behave(float stepTime) {
    RoadConfig& rc = *roadConfig;
    // The run completes only in the step after the one that brought the bus to rest.
    if (rc.vehicleCurrentSpeed > 0.0f) rc.vehicleCurrentSpeed -= 20.0f * stepTime;
    else EndRun(true);

    // Placed while the bus still rolls: losing 20 a second from 25, it needs about 1.25 seconds
    // and 15.6 units more to stop.
    if (isLastGear && rc.vehicleCurrentSpeed <= 25.0f) {
        isLastGear = false;
        if (GenerateStations* stations = GenerateStations::Instance) stations->GenerateLastStation();
    }
}

}  // namespace brellow
