/*
 * Runs the gear shifts of a drive: engages a gear, sets its target speed, then polls once per
 * frame for the tap or the speed that ends it. A tap goes to RPMMeter, which rates it and switches
 * to Boost; entering Boost calls StartTimer again, which raises the target and opens the next
 * window. A window that runs out switches to Brake instead. In the top gear WaitForBusStop takes
 * the window's place and switches to Stop near the target. StartTimer and the tap window share
 * isShiftDone, which ties one press to one shift.
 */
#include "game/driving/InputManager.h"

#include "game/driving/BusBehaviour.h"
#include "game/driving/BusBehaviourManager.h"
#include "game/driving/BusSystem.h"
#include "game/driving/DrivingRules.h"
#include "game/driving/RPMMeter.h"
#include "game/driving/RoadConfig.h"
#include "game/flow/GameStateManager.h"
#include "game/presentation/CameraMovement.h"
#include "game/presentation/SoundManager.h"

#include "engine/Animator.h"
#include "engine/Input.h"
#include "engine/Particles.h"
#include "engine/Scene.h"
#include "engine/Ui.h"

#include <cstdio>

namespace brellow {

namespace {

void Fire(engine::Animator* animator, std::string_view trigger) {
    if (animator) animator->SetTrigger(trigger);
}

}  // namespace

void InputManager::Start() { busBehaviour->ChangeBehaviour(BehaviourType::Stop); }

void InputManager::StartTimer(bool startDetectionNow) {
    RoadConfig& rc = *roadConfig;
    if (rc.currentGear >= rc.numberOfGears) return;
    rc.currentGear += 1;
    scene().Record("gear", "gear", rc.currentGear);

    GameStateManager* flow = GameStateManager::Instance;
    if (flow && flow->isRevived) {
        // The restart after a revive engages the gear quietly, keeping the failed gear's target.
        WriteGearText();
        // The wait starts here because a false startDetectionNow skips both branches below.
        if (rc.currentGear == rc.numberOfGears) BeginTopGearWait();
        flow->isRevived = false;
    } else {
        if (flow && flow->busSystem && flow->busSystem->flameParticle) flow->busSystem->flameParticle->Play();
        if (SoundManager* sound = SoundManager::Instance) {
            sound->PlayClip(sound->gearChanged);
            sound->PlayClip2(sound->BusSound, static_cast<float>(rc.currentGear - 1) * 0.1f);
        }
        if (RPMMeter::isRedZone) {
            RPMMeter::isRedZone = false;
            // The division is in integers: a speed value of 20 gives 20 - 6 = 14, so a late shift
            // at 38 aims at 52 rather than 58.
            rc.vehicleTargetSpeed = rc.vehicleCurrentSpeed + static_cast<float>(rc.vehicleSpeedValue - rc.vehicleSpeedValue / 3);
        } else {
            rc.vehicleTargetSpeed = rc.vehicleCurrentSpeed + static_cast<float>(rc.vehicleSpeedValue);
        }
        Fire(gearChangeAnim, "ChangeGear");
        WriteGearText();
    }

    if (rc.currentGear < rc.numberOfGears && startDetectionNow) {
        // A window still running is left alone here; it ends by itself.
        waitForClickInput = StartTask(StartInputDetecting());
        if (rc.currentGear + 1 == rc.numberOfGears) Fire(lastGearImage, "Animate");
    } else if (startDetectionNow) {
        BeginTopGearWait();
    }
    // Cleared only after StartTask, whose first pass runs at once. In the frame of a tap the
    // pointer still reads as down, and the flag still being set keeps the new window from taking
    // the same press again.
    isShiftDone = false;
}

void InputManager::StartDetection() {
    // Stopping the old window first prevents two of them from answering the same tap.
    StopTask(waitForClickInput);
    waitForClickInput = StartTask(StartInputDetecting());
}

engine::Task InputManager::StartInputDetecting() {
    for (;;) {
        const RoadConfig& rc = *roadConfig;
        if (!(rc.vehicleCurrentSpeed < rc.vehicleTargetSpeed + 1.0f)) co_return;
        // Tested before the close below, so a tap in the closing frame still shifts.
        if (GetInput().GetPointerDown() && !isShiftDone) {
            isShiftDone = true;
            if (SoundManager* sound = SoundManager::Instance) sound->VibrateDevice();
            if (GameStateManager* flow = GameStateManager::Instance; flow && flow->RPMMeter) flow->RPMMeter->OnClickMessage();
            if (CameraMovement* camera = CameraMovement::Instance) camera->ChangeGearCam();
            co_return;
        }
        // With a target of 40 the window closes from a speed of 39.
        if (rc.vehicleCurrentSpeed >= rc.vehicleTargetSpeed - 1.0f) {
            isShiftDone = true;
            busBehaviour->ChangeBehaviour(BehaviourType::Brake);
            co_return;
        }
        co_await engine::NextFrame{};
    }
}

engine::Task InputManager::WaitForBusStop() {
    for (;;) {
        const RoadConfig& rc = *roadConfig;
        if (!(rc.vehicleCurrentSpeed < rc.vehicleTargetSpeed)) co_return;
        // With a target of 100 the stop begins from 97; a speed of 97.6 is cut to 97 and shown as
        // 194 MPH.
        if (rc.vehicleCurrentSpeed >= rc.vehicleTargetSpeed - 3.0f) {
            if (maxSpeedValue) {
                driving::WriteMph(speedBuffer_, static_cast<int>(rc.vehicleCurrentSpeed));
                maxSpeedValue->SetText(speedBuffer_);
            }
            Fire(maxSpeedReached, "Animate");
            busBehaviour->ChangeBehaviour(BehaviourType::Stop);
            if (SoundManager* sound = SoundManager::Instance) {
                sound->PlayClip(sound->busBrake);
                sound->PlaySlowDownClip();
            }
            co_return;
        }
        co_await engine::NextFrame{};
    }
}

void InputManager::BeginTopGearWait() {
    waitForBusStop = StartTask(WaitForBusStop());
    Fire(RPMMeterAnim, "CloseGamePlay");
    if (stopBehaviour) stopBehaviour->isLastGear = true;
}

void InputManager::WriteGearText() {
    if (!gearText) return;
    std::snprintf(gearBuffer_, sizeof gearBuffer_, "%d/%d", roadConfig->currentGear, roadConfig->numberOfGears);
    gearText->SetText(gearBuffer_);
}

}  // namespace brellow
