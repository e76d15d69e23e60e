// The daily reward's popup: a countdown view (opened from the main menu)
// and a reward view (opened by the daily reward when it grants one).
#pragma once

#include "game/economy/EconomyPopups.h"
#include "game/ui/BaseUI.h"

namespace engine {
class GameObject;
}

namespace brellow {

class DailyReward;

class PopUpDailyReward final : public Popup, public DailyRewardView {
public:
    // Designer-set.
    brellow::DailyReward* dailyReward = nullptr;
    engine::GameObject* timerScreen = nullptr;   ///< the countdown view
    engine::GameObject* rewardScreen = nullptr;  ///< the reward view

    /// The countdown view; starts the daily reward's countdown.
    void Show() override;
    /// The reward view (a reward was granted).
    void ShowPopUpWithoutTimer() override;
    /// Base hide; the main menu's back-button watch again; ends the countdown.
    void Hide() override;

private:
    void ShowView(bool timerView);
};

}  // namespace brellow
