/*
 * Carries a rewarded video from request to outcome. ShowRewarded stores the purpose in
 * rewardedAdType and asks the service for a video; the service's callback leads to
 * HandleShowResult, which reads that same field to choose the reward or the decline path. The
 * field must therefore keep its value from the request until the result. Separately, WaitForAdLoad
 * waits for readiness and unlocks the offline popup's button.
 */
#include "game/services/RewardAdsHandler.h"

#include "game/flow/GameStateManager.h"
#include "game/screens/PopUpRevive.h"
#include "game/screens/ScreenGameOver.h"
#include "game/screens/popups/PopUpOfflineEarning.h"

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Ui.h"

#include <cstdio>

namespace brellow {

RewardAdsHandler* RewardAdsHandler::Instance = nullptr;
std::string RewardAdsHandler::GameID_Android;
std::string RewardAdsHandler::GameID_IOS;
std::string RewardAdsHandler::gameId;

namespace {

// `format` must hold exactly one %.*s, which takes a length and a pointer because a string_view
// need not end in a null. "request %.*s" with RevivePlayer gives "request RevivePlayer".
void RecordAd(const engine::Scene& scene, const char* format, TypeOfRewardedAd type) {
    const std::string_view purpose = ToString(type);
    char name[64];
    std::snprintf(name, sizeof name, format, static_cast<int>(purpose.size()), purpose.data());
    scene.Record("ad", name);
}

}  // namespace

void RewardAdsHandler::Awake() {
    gameId = GameID_Android;
    if (!Instance) Instance = this;
    // Owns only a pointer to this handler, not the handler itself. Callbacks hold it weakly, so
    // its expiry tells them that the handler is gone.
    self_ = std::make_shared<RewardAdsHandler*>(this);
    if (service) service->Initialize(gameId, testMode);
}

void RewardAdsHandler::OnDestroy() {
    if (Instance == this) Instance = nullptr;
    // From here on a pending callback's lock() gives null, and its result is dropped.
    self_.reset();
}

bool RewardAdsHandler::IsAdReady() const { return service && service->IsReady(PlacementID); }

void RewardAdsHandler::ShowRewarded(TypeOfRewardedAd rewardedAd) {
    // Purpose and trace are set before the readiness check, so a request without a ready video
    // leaves both behind but brings no outcome.
    rewardedAdType = rewardedAd;
    RecordAd(scene(), "request %.*s", rewardedAd);
    if (!IsAdReady()) return;
    std::weak_ptr<RewardAdsHandler*> handler = self_;
    service->Show(PlacementID, [handler](engine::ShowResult result) {
        // The scene may have been torn down while the video played.
        if (const auto alive = handler.lock()) (*alive)->HandleShowResult(result);
    });
}

void RewardAdsHandler::HandleShowResult(engine::ShowResult result) {
    const bool finished = result == engine::ShowResult::Finished;
    switch (result) {
        case engine::ShowResult::Finished:
            engine::Log::Info("The ad was successfully shown.");
            RecordAd(scene(), "%.*s finished", rewardedAdType);
            break;
        case engine::ShowResult::Skipped:
            engine::Log::Info("The ad was skipped before reaching the end.");
            RecordAd(scene(), "%.*s skipped", rewardedAdType);
            break;
        case engine::ShowResult::Failed:
            engine::Log::Error("The ad failed to be shown.");
            RecordAd(scene(), "%.*s failed", rewardedAdType);
            break;
        default: return;
    }
    switch (rewardedAdType) {
        case TypeOfRewardedAd::OfflineEarningDoubleCoins:
            // Twice the earnings for a watched video, the single earnings otherwise; either hides the popup.
            if (!offlineEarning) return;
            if (finished) {
                offlineEarning->GiveReward();
            } else {
                offlineEarning->GetReward();
            }
            break;
        case TypeOfRewardedAd::RevivePlayer:
            if (finished) {
                if (GameStateManager::Instance) GameStateManager::Instance->ReviveButtonFunction();
            } else if (popUpRevive) {
                popUpRevive->CloseButton();
            }
            break;
        case TypeOfRewardedAd::GameCompleteDoubleCoin:
            if (!screenGameOver) return;
            if (finished) {
                screenGameOver->GiveDoubleReward();
            } else {
                screenGameOver->NoThanks();
            }
            break;
    }
}

void RewardAdsHandler::StartAdLoading() { AdLoading = StartTask(WaitForAdLoad()); }

void RewardAdsHandler::StopAdLoadingTime() { StopTask(AdLoading); }

engine::Task RewardAdsHandler::WaitForAdLoad() {
    // While service is null IsAdReady stays false, so the wait goes on and the button is left
    // alone.
    co_await engine::Until([this] { return IsAdReady(); });
    if (offlineEarning && offlineEarning->doubleRewardButton) offlineEarning->doubleRewardButton->interactable = true;
}

}  // namespace brellow
