/*
 * Leads a run from its start to its end and back to the main menu, with short entry methods that
 * start timed tasks. GameEnd finishes a completed trip at once; after a failure StartDetection may
 * offer a revive first. ReviveButtonFunction then resumes the run through CountDown, while a
 * refused or expired offer goes to SetGameOverConditions. Both endings meet in
 * WaitBeforeLevelComplete, which settles the reward, stops the moving parts and shows the
 * game-over screen. The tasks share members such as ElapsedTime and ReviveScreenTask, and
 * ViewController must exist before a screen is shown.
 */
#include "game/flow/GameStateManager.h"

#include "game/core/ProcessingUpdate.h"
#include "game/driving/BusSystem.h"
#include "game/driving/RPMMeter.h"
#include "game/driving/RoadConfig.h"
#include "game/economy/CoinManager.h"
#include "game/economy/SaveTogether.h"
#include "game/flow/ViewController.h"
#include "game/presentation/BusAnimationControl.h"
#include "game/presentation/CameraMovement.h"
#include "game/presentation/SoundManager.h"
#include "game/screens/ScreenGameOver.h"
#include "game/screens/UIUpdatingManager.h"
#include "game/services/AppEventAnalytics.h"
#include "game/services/ProgressionAnalytics.h"
#include "game/services/RewardAdsHandler.h"
#include "game/ui/BaseUI.h"
#include "game/world/GenerateStations.h"
#include "game/world/ObstacleGeneration.h"
#include "game/world/PassengerManager.h"
#include "game/world/PlatformScrolling.h"
#include "game/world/ScoreManager.h"

#include "engine/Audio.h"
#include "engine/GameObject.h"
#include "engine/Particles.h"
#include "engine/Ui.h"

namespace brellow {

namespace {
constexpr float kReviveOfferSeconds = 5.0f;
constexpr float kFadeSeconds = 0.2f;
}  // namespace

void GameStateManager::OnEnable() { StartTask(StopEvent(2)); }

engine::Task GameStateManager::StopEvent(float stopTime) {
    if (eventSystem) eventSystem->SetActive(false);
    co_await engine::Seconds(stopTime);
    // Overlapping locks: each one re-activates when it ends.
    if (eventSystem) eventSystem->SetActive(true);
}

void GameStateManager::GamePlay() {
    ViewController::Instance->Show(ScreenEnum::GamePlay);
    if (roadConfig) roadConfig->ResetData();
    if (SoundManager::Instance) SoundManager::Instance->ChangeMusicValue(true);
    // The screen and the reset road data are in place at once; the bus, road, camera and obstacles
    // start only after the wait inside StartGame.
    StartTask(StartGame());
}

engine::Task GameStateManager::StartGame() {
    co_await oneSec;
    if (RPMMeter) RPMMeter->StartRPM();
    if (busSystem) busSystem->BusMovementStart();
    if (platformScrolling) platformScrolling->PlatformStart();
    StartParticles();
    if (CameraMovement::Instance) CameraMovement::Instance->StartCamMovement();
    if (obstacleGeneration) obstacleGeneration->StartGeneration(true);
}

void GameStateManager::StartParticles() {
    if (!speedMoveParticle) return;
    // Set before Play, so the first particles already come out fully transparent.
    speedMoveParticle->startColor.a = 0.0f;
    speedMoveParticle->Play();
}

// A completed trip goes straight to the closing steps. A failed one only stops the bus, since a
// revive may still continue the run, so its passengers and reward are left to
// SetGameOverConditions.
void GameStateManager::GameEnd(bool tripComplete) {
    scene().Record("run", tripComplete ? "complete" : "failed");
    if (obstacleGeneration) obstacleGeneration->StopGeneration();
    if (CameraMovement::Instance) CameraMovement::Instance->StopCamMovement(tripComplete);
    SoundManager* sound = SoundManager::Instance;
    if (tripComplete) {
        if (sound && sound->audioSource_2) sound->audioSource_2->Stop();
        if (sound) sound->PlayClip(sound->gameComplete);
        // The delivery and the reward it offers land in one commit.
        SaveTogether runEnd(scene());
        if (passengerManager && GenerateStations::Instance) passengerManager->ResetPassenger(GenerateStations::Instance->stationCross);
        // Its first pass takes the bus out of the fixed-step loop before we return.
        StartTask(WaitBeforeLevelComplete(true));
        // The batch closes on this return, after the task's first pass has run SetReward and
        // KeepRewardOffer inside it.
        return;
    }
    if (sound && sound->audioSource) sound->audioSource->Stop();
    if (sound) sound->PlayClip2(sound->gameOver, 0);
    if (busSystem) busSystem->BusMovementEnd();
    if (UIUpdatingManager::Instance && ScoreManager::Instance) {
        UIUpdatingManager::Instance->ChangeCurrentScore(static_cast<int>(ScoreManager::Instance->score));
    }
    // The handle is kept so that a revive can stop the offer before it runs out.
    ReviveScreenTask = StartTask(StartDetection());
}

// Waits 2 s, then ends the run directly when no ad is ready; otherwise it shows the revive screen
// and fills its bar over 5 s.
engine::Task GameStateManager::StartDetection() {
    if (busSystem && busSystem->smokeParticle) busSystem->smokeParticle->Play();
    co_await engine::Seconds(2);
    if (!RewardAdsHandler::Instance || !RewardAdsHandler::Instance->IsAdReady()) {
        SetGameOverConditions();
        co_return;
    }
    if (reviveScreen) reviveScreen->Show();
    float elapsed = Time().deltaTime;
    if (reviveFillImage) reviveFillImage->fillAmount = elapsed / kReviveOfferSeconds;
    for (;;) {
        co_await engine::NextFrame{};
        // Tested before the next frame's time is added, so the full bar stays for one frame. Going
        // from 4.99 by 0.02 draws 5.01 / 5, and the following frame leaves the loop.
        if (elapsed >= kReviveOfferSeconds) break;
        elapsed += Time().deltaTime;
        if (reviveFillImage) reviveFillImage->fillAmount = elapsed / kReviveOfferSeconds;
    }
    // Has to stay the last step: SetGameOverConditions stops ReviveScreenTask, which is this very
    // task.
    SetGameOverConditions();
}

void GameStateManager::ReviveButtonFunction() {
    // Keeps the event system off for 4 s while CountDown works through its waits.
    StartTask(StopEvent(4));
    isRevived = true;
    if (busSystem && busSystem->smokeParticle) busSystem->smokeParticle->Stop();
    // Left running, the offer would reach its end during the countdown and close the run that was
    // just revived.
    StopTask(ReviveScreenTask);
    RPMMeter::isRedZone = false;
    StartTask(CountDown());
}

// Brings the camera back first, counts down, then starts the bus on "GO...". Obstacles follow one
// wait later, which leaves the player a clear stretch.
engine::Task GameStateManager::CountDown() {
    CameraMovement* camera = CameraMovement::Instance;
    // The failure unregistered the camera.
    if (camera && ProcessingUpdate::Instance) ProcessingUpdate::Instance->Add(camera);
    if (camera) {
        // The camera moves slowly towards pointTwo during the count; at "GO..." the speed rises to
        // 5 with the same target.
        camera->currentSpeed = 1;
        camera->currentTargetPoint = camera->pointTwo;
    }
    if (countDownText) countDownText->SetText("3");
    co_await oneSec;
    if (countDownText) countDownText->SetText("2");
    co_await oneSec;
    if (countDownText) countDownText->SetText("1");
    co_await oneSec;
    if (countDownText) countDownText->SetText("GO...");
    if (busSystem) busSystem->BusMovementStart();
    if (SoundManager* sound = SoundManager::Instance; sound && roadConfig) {
        // The second argument grows by 0.1 with each gear: 0 in gear 1 and 0.3 in gear 4.
        sound->PlayClip2(sound->BusSound, static_cast<float>(roadConfig->currentGear - 1) * 0.1f);
    }
    if (camera) {
        camera->currentSpeed = 5;
        camera->currentTargetPoint = camera->pointTwo;
        // Started on the camera, with the handle stored there too, so the task belongs to the
        // camera and not to this manager.
        camera->GearChangeToMove = camera->StartTask(camera->ChangeCamFromGearChangeToMove());
    }
    co_await oneSec;
    if (countDownText) countDownText->SetText("");
    if (obstacleGeneration) obstacleGeneration->StartGeneration(true);
}

// Closes a failed run for good, reached when no ad is ready or when the offer has run out. The
// offer's task and screen go first.
void GameStateManager::SetGameOverConditions() {
    if (ProgressionAnalytics::Instance) ProgressionAnalytics::Instance->GameOverEvent();
    if (AppEventAnalytics::Instance) AppEventAnalytics::Instance->LogGameOverEvent();
    StopTask(ReviveScreenTask);
    if (reviveScreen) reviveScreen->Hide();
    // Spans the passenger settlement and the first pass of WaitBeforeLevelComplete, so both are
    // saved in one commit.
    SaveTogether runEnd(scene());
    if (passengerManager) passengerManager->PassengerPriceSet(true);
    StartTask(WaitBeforeLevelComplete(false));
}

// The part before the wait runs inside the caller's StartTask, and therefore within the caller's
// SaveTogether batch. A save moved below the wait would fall outside that commit.
engine::Task GameStateManager::WaitBeforeLevelComplete(bool isComplete) {
    if (speedMoveParticle) speedMoveParticle->Stop();
    if (gameOverScreen) gameOverScreen->GameOverWhichScreeen(isComplete);
    if (SoundManager::Instance) SoundManager::Instance->ChangeMusicValue(false);
    if (coinManager) {
        coinManager->SetReward();
        // Only a completed trip keeps its reward offer; a failed run stops at SetReward.
        if (isComplete) coinManager->KeepRewardOffer();
    }
    if (busSystem) busSystem->BusMovementEnd();
    if (platformScrolling) platformScrolling->PlatformEnd();
    if (roadConfig) roadConfig->ResetData();
    co_await oneSec;
    if (RPMMeter) RPMMeter->StopRPM();
    ViewController::Instance->Show(ScreenEnum::GameOver);
    if (ScoreManager::Instance) ScoreManager::Instance->CheckHighScore();
}

void GameStateManager::GamePlayScreenTransition() { StartTask(TransiteToMainMenu()); }

// Fades to black, resets stations, camera and bus while nothing can be seen, then shows the main
// menu and fades back in.
engine::Task GameStateManager::TransiteToMainMenu() {
    co_await oneSec;
    // The member still holds the end value of the last fade, at least 0.2, and without this reset
    // the loop would be skipped.
    ElapsedTime = 0;
    while (ElapsedTime < kFadeSeconds) {
        ElapsedTime += Time().deltaTime;
        SetFade(ElapsedTime / kFadeSeconds);
        co_await engine::NextFrame{};
    }
    // The loop can overshoot, for example 0.21 / 0.2 = 1.05, so the exact end value is set here;
    // the fade back in ends with 0 for the same reason.
    SetFade(1);
    if (GenerateStations::Instance) GenerateStations::Instance->ResetStations();
    if (platformScrolling) platformScrolling->ResetStations();
    if (CameraMovement* camera = CameraMovement::Instance) {
        camera->ResetPoint();
        camera->StopCamMovement(false);
    }
    if (busSystem) busSystem->SetInitPos();
    co_await engine::Seconds(kFadeSeconds);
    ViewController::Instance->Show(ScreenEnum::MainMenu);
    ElapsedTime = 0;
    while (ElapsedTime < kFadeSeconds) {
        ElapsedTime += Time().deltaTime;
        SetFade(1 - ElapsedTime / kFadeSeconds);
        co_await engine::NextFrame{};
    }
    SetFade(0);
}

void GameStateManager::SetFade(float alpha) {
    if (!blackImg) return;
    // Starts from the image's own colour, so only its alpha changes.
    color = blackImg->color;
    color.a = alpha;
    blackImg->color = color;
}

void GameStateManager::SetBusReference(engine::GameObject* vehicle) {
    if (busSystem) {
        // Detached first, so the camera is no longer a child of the bus that is about to be
        // destroyed.
        if (cameraToFollow) cameraToFollow->SetParent(nullptr, true);
        busSystem->DestroyObject();
        // Never left pointing at the destroyed bus, even if the new one has no BusSystem.
        busSystem = nullptr;
    }
    if (!vehicle) return;
    if (BusSystem* bus = vehicle->GetComponent<BusSystem>()) {
        busSystem = bus;
        if (!isFirstBus) {
            // The camera rides along to the start point.
            if (cameraToFollow) cameraToFollow->SetParent(vehicle, true);
            busSystem->SetInitPos();
            isFirstBus = true;
        } else {
            // Later buses are placed before the camera is attached, the reverse of the first bus,
            // so this move does not carry the camera along.
            busSystem->SetInitPos();
            if (cameraToFollow) cameraToFollow->SetParent(vehicle, true);
        }
    }
    // Looked up apart from BusSystem, and null when the vehicle has no such component.
    busAnimationController = vehicle->GetComponent<BusAnimationControl>();
}

}  // namespace brellow
