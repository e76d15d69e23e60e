// The seven-step daily reward: the first reward of each calendar day (coins
// worth hours of income, or a timed double income), a gift of coins at the
// very first start, a cycle that restarts once its seven-day window has
// passed, and the countdown to local midnight shown when today's reward is
// already given.
#pragma once

#include "game/economy/EconomyPopups.h"

#include "engine/Component.h"
#include "engine/Task.h"
#include "engine/WallClock.h"

#include <array>
#include <string>

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace brellow {

class CoinManager;
class TimeBaseMultiplierReward;

/// The designer's amounts of the cycle (assets/data/economy.json).
struct DailyRewardAmounts {
    std::array<int, 4> coinHours{};          ///< steps 1, 3, 5, 7: coins worth that many hours of income
    std::array<int, 3> multiplierMinutes{};  ///< steps 2, 4, 6: minutes of double income
    int firstStartCoins = 0;                 ///< step 8, the first start's gift
};

class DailyReward final : public engine::Component {
public:
    /// Saved "RewardNumber" runs 1..7 through the cycle; 8 is the first-start gift, 0 none yet.
    static constexpr int kLastRewardNumber = 8;

    // Designer-set.
    CoinManager* coinManager = nullptr;
    TimeBaseMultiplierReward* timeBaseMultiplier = nullptr;
    DailyRewardView* dailyRewardPopUp = nullptr;  ///< the PopUpDailyReward
    engine::Image* dailyRewardImg = nullptr;
    std::string coinRewardImg;        ///< sprite of a coin reward
    std::string multiplierRewardImg;  ///< sprite of a multiplier reward
    DailyRewardAmounts amounts;
    engine::Text* rewardShortTextField = nullptr;
    engine::Text* rewardLongTextField = nullptr;
    engine::Text* timer = nullptr;  ///< the countdown to midnight

    /// The running countdown, if one was started.
    engine::TaskHandle timerRoutine;
    /// Local midnight of the day the reward state was last examined.
    engine::LocalDateTime storedDate;

    /// Decides whether a reward is due and, if so, starts its grant.
    void CheckForReward();
    /// Timed task: 1 s, then GetReward(value).
    engine::Task WaitForReward(int value);
    /// Shows the popup's reward view and grants step `value` (1..7, 8 the first-start gift).
    void GetReward(int value);
    /// The popup opened in its countdown view: counts down to midnight, or
    /// re-examines the rewards when the day has changed since the last look.
    void StartTimer();
    /// The popup hid: ends the countdown.
    void StopTimer();

protected:
    void Start() override;

private:
    engine::Task Countdown();

    char timerText_[48] = {};
    bool grantStartsCycle_ = false;  ///< the reward due also starts a new cycle ("RewardDate")
};

}  // namespace brellow
