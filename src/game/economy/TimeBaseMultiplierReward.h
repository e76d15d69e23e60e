// The timed double income of the daily reward: while it lasts, every second
// pays the whole coins per second of the income rate once more. It keeps
// counting while the game is closed or in the background; the time away is
// settled from the moment the multiplier started.
#pragma once

#include "game/economy/EconomyPopups.h"

#include "engine/Component.h"

namespace brellow {

class CoinManager;

class TimeBaseMultiplierReward final : public engine::Component {
public:
    /// Seconds of multiplier left; 0 or less when none is active.
    double timer = 0.0;

    // Designer-set.
    CoinManager* coinManager = nullptr;
    OfflineEarningOffer* popUpOffline = nullptr;  ///< the PopUpOfflineEarning

    /// Starts a multiplier of `rewardTimInMinutes` minutes from now. A step
    /// already running goes on beside the new one.
    void StartRewarding(int rewardTimInMinutes);
    /// Starts the repeating step DecreaseTimer every second, the first at once.
    void IncreaseCoinPerSecond();
    /// One second of multiplier: the extra coins of that second.
    void DecreaseTimer();
    /// Settles the time since the multiplier started: paid at once when
    /// `pauseReward` (a resume), else offered in the offline-earnings popup.
    void CalculateTimeTillLastLogin(bool pauseReward);

protected:
    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnDisable() override;

private:
    void PayExtra(double coins, bool pauseReward);

    bool loaded_ = false;  // a timer never loaded must not overwrite the saved one
    int stepsSinceSave_ = 0;
};

}  // namespace brellow
