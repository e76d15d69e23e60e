#include "game/economy/DailyReward.h"

#include "game/core/EncryptedPrefs.h"
#include "game/core/NumberFormat.h"
#include "game/economy/CoinManager.h"
#include "game/economy/LocalDay.h"
#include "game/economy/SaveTogether.h"
#include "game/economy/TimeBaseMultiplierReward.h"
#include "game/presentation/SoundManager.h"

#include "engine/Scene.h"
#include "engine/Ui.h"

#include <cstdio>
#include <limits>
#include <optional>

namespace brellow {

namespace {

constexpr int kFirstStartGift = DailyReward::kLastRewardNumber;
constexpr double kWindowDays = 7.0;

// The seven steps of the cycle and the first-start gift (step 8): odd steps
// pay coins, even steps a double income, the gift a fixed amount.
enum class Grant { RateHours, FixedCoins, Minutes };

struct Step {
    Grant grant;
    int amount;  // hours of income, coins, or minutes of double income
    int next;
};

Step StepOf(const DailyRewardAmounts& amounts, int value) {
    if (value == kFirstStartGift) return {Grant::FixedCoins, amounts.firstStartCoins, 2};
    const int next = value == 7 ? 1 : value + 1;
    if (value % 2 == 1) return {Grant::RateHours, amounts.coinHours[static_cast<std::size_t>(value / 2)], next};
    return {Grant::Minutes, amounts.multiplierMinutes[static_cast<std::size_t>(value / 2 - 1)], next};
}

const engine::WallClock& Clock(const engine::Component& component) { return *component.scene().services().clock; }

// An unreadable saved day counts as long ago: the default of that key alone.
double DaysSince(const engine::WallClock& clock, const char* key) {
    return LocalDay::DaysSince(clock, key).value_or(std::numeric_limits<double>::infinity());
}

void SetText(engine::Text* label, std::string_view text) {
    if (label) label->SetText(text);
}

}  // namespace

void DailyReward::Start() { CheckForReward(); }

void DailyReward::CheckForReward() {
    const engine::WallClock& clock = Clock(*this);
    const engine::LocalDateTime today = LocalDay::Today(clock);
    const int rewardNumber = EncryptedPrefs::GetInt("RewardNumber");
    // The days are stored with the reward itself (GetReward), a second after
    // the start: a game closed inside that second gets the reward next time.
    if (rewardNumber == 0) {
        grantStartsCycle_ = true;
        StartTask(WaitForReward(kFirstStartGift));
    } else if (DaysSince(clock, "LastLoginDay") > 1.0) {
        // Asked first, so that no branch grants twice on one calendar day.
        if (DaysSince(clock, "RewardDate") <= kWindowDays) {
            grantStartsCycle_ = false;
            StartTask(WaitForReward(rewardNumber));
        } else {
            // The window has passed: the cycle starts again, and today counts
            // as rewarded so that a second start today finds it given.
            grantStartsCycle_ = true;
            StartTask(WaitForReward(1));
        }
    }
    storedDate = today;
}

engine::Task DailyReward::WaitForReward(int value) {
    co_await engine::Seconds(1.0f);
    GetReward(value);
}

void DailyReward::GetReward(int value) {
    if (dailyRewardPopUp) dailyRewardPopUp->ShowPopUpWithoutTimer();
    if (value < 1 || value > kFirstStartGift) return;
    const Step step = StepOf(amounts, value);
    SaveTogether grant(scene());  // the reward and the step it moves on to
    if (step.grant == Grant::Minutes) {
        if (dailyRewardImg) dailyRewardImg->sprite = multiplierRewardImg;
        SetText(rewardShortTextField, "Multiplier  Reward");
        SetText(rewardLongTextField, "2X Multiplier for " + std::to_string(step.amount) + " Minutes");
        if (timeBaseMultiplier) timeBaseMultiplier->StartRewarding(step.amount);
    } else {
        const double rate = coinManager ? coinManager->CoinRate : 0.0;
        const double coins = step.grant == Grant::FixedCoins ? step.amount : rate * step.amount;
        if (dailyRewardImg) dailyRewardImg->sprite = coinRewardImg;
        SetText(rewardShortTextField, "Coin  Reward");
        SetText(rewardLongTextField, NumberFormat().RemoveDecimals(coins) + (step.grant == Grant::FixedCoins ? "  Free  Coins" : "  Coins"));
        if (coinManager) coinManager->IncreaseCoins(coins, true);
        if (SoundManager* sound = SoundManager::Instance) sound->PlayClip(sound->coinCollected);
    }
    EncryptedPrefs::SetInt("RewardNumber", step.next);
    // The day the reward was due (its start), even when granted past midnight.
    const engine::WallClock& clock = Clock(*this);
    if (grantStartsCycle_) LocalDay::Save(clock, "RewardDate", storedDate);
    LocalDay::Save(clock, "LastLoginDay", storedDate);
}

void DailyReward::StartTimer() {
    if (!LocalDay::SameDay(storedDate, LocalDay::Today(Clock(*this)))) {
        CheckForReward();
        return;
    }
    // A second opening without a hide would otherwise leave a countdown no one can stop.
    StopTask(timerRoutine);
    timerRoutine = StartTask(Countdown());
}

void DailyReward::StopTimer() { StopTask(timerRoutine); }

engine::Task DailyReward::Countdown() {
    for (;;) {
        const engine::LocalDateTime now = Clock(*this).NowLocal();
        std::snprintf(timerText_, sizeof timerText_, "%02d : %02d : %02d", 23 - now.hour, 59 - now.minute, 59 - now.second);
        SetText(timer, timerText_);
        co_await engine::NextFrame{};
    }
}

}  // namespace brellow
