// The one component that talks to the rewarded-video service: whether a
// video is ready, showing one for a purpose, and carrying out the purpose's
// reward (watched to the end) or its decline path (skipped or failed).
#pragma once

#include "game/services/TypeOfRewardedAd.h"

#include "engine/Component.h"
#include "engine/Task.h"
#include "engine/services/RewardedVideoService.h"

#include <memory>
#include <string>

namespace brellow {

class PopUpRevive;
class PopUpOfflineEarning;
class ScreenGameOver;

class RewardAdsHandler final : public engine::Component {
public:
    /// The first handler created; cleared when it is destroyed.
    static RewardAdsHandler* Instance;

    // Settings (assets/data/settings.json), set before the handler is created.
    static std::string GameID_Android;
    static std::string GameID_IOS;
    std::string PlacementID = "rewardedVideo";
    TypeOfRewardedAd rewardedAdType = TypeOfRewardedAd::OfflineEarningDoubleCoins;
    static std::string gameId;

    // Designer-set: where the outcomes go.
    PopUpRevive* popUpRevive = nullptr;
    PopUpOfflineEarning* offlineEarning = nullptr;
    ScreenGameOver* screenGameOver = nullptr;

    /// The running wait for a ready video, if any.
    engine::TaskHandle AdLoading;

    /// Set by the scene builder: the platform's service (null: never a video).
    engine::RewardedVideoService* service = nullptr;
    bool testMode = true;

    /// Shows a video for `rewardedAd` when one is ready.
    void ShowRewarded(TypeOfRewardedAd rewardedAd);
    [[nodiscard]] bool IsAdReady() const;
    /// The service's report of how the video ended.
    void HandleShowResult(engine::ShowResult result);
    void StartAdLoading();
    void StopAdLoadingTime();
    /// Waits for a ready video, then makes the offline popup's double button interactable.
    engine::Task WaitForAdLoad();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // Lets an outcome that arrives after the handler is gone find nothing.
    std::shared_ptr<RewardAdsHandler*> self_;
};

}  // namespace brellow
