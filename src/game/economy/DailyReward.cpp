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

#include <array>
#include <cstdio>
#include <limits>
#include <optional>

namespace brellow {

namespace {

constexpr int kFirstStartGift = DailyReward::kLastRewardNumber;
constexpr double kWindowDays = 7.0;

// The seven steps of the cycle and the first-start gift (step 8).
enum class Grant { RateHours, FixedCoins, Minutes };

struct Step {
    Grant grant;
    int amount;            // hours of income, coins, or minutes of double income
    const char* longText;  // null: the coins followed by "  Coins"
    int next;
};

constexpr std::array<Step, 8> kSteps{{
    {Grant::RateHours, 2, nullptr, 2},
    {Grant::Minutes, 30, "2X Multiplier for 30 Minutes", 3},
    {Grant::RateHours, 5, nullptr, 4},
    {Grant::Minutes, 50, "2X Multiplier for 50 Minutes", 5},
    {Grant::RateHours, 10, nullptr, 6},
    {Grant::Minutes, 80, "2X Multiplier for 80 Minutes", 7},
    {Grant::RateHours, 15, nullptr, 1},
    {Grant::FixedCoins, 100, "100  Free  Coins", 2},
}};
static_assert(kSteps.size() == DailyReward::kLastRewardNumber);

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
    if (value < 1 || value > static_cast<int>(kSteps.size())) return;
    const Step& step = kSteps[static_cast<std::size_t>(value - 1)];
    SaveTogether grant(scene());  // the reward and the step it moves on to
    if (step.grant == Grant::Minutes) {
        if (dailyRewardImg) dailyRewardImg->sprite = multiplierRewardImg;
        SetText(rewardShortTextField, "Multiplier  Reward");
        SetText(rewardLongTextField, step.longText);
        if (timeBaseMultiplier) timeBaseMultiplier->StartRewarding(step.amount);
    } else {
        const double rate = coinManager ? coinManager->CoinRate : 0.0;
        const double coins = step.grant == Grant::FixedCoins ? step.amount : rate * step.amount;
        if (dailyRewardImg) dailyRewardImg->sprite = coinRewardImg;
        SetText(rewardShortTextField, "Coin  Reward");
        SetText(rewardLongTextField, step.longText ? std::string(step.longText) : NumberFormat().RemoveDecimals(coins) + "  Coins");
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
