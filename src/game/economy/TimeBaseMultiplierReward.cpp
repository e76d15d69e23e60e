#include "game/economy/TimeBaseMultiplierReward.h"

#include "game/core/EncryptedPrefs.h"
#include "game/economy/CoinManager.h"
#include "game/economy/SaveTogether.h"
#include "game/economy/StoredDate.h"

#include "engine/Scene.h"
#include "engine/WallClock.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace brellow {

namespace {

constexpr const char* kStep = "DecreaseTimer";
constexpr double kMicrosPerSecond = 1e6;

}  // namespace

void TimeBaseMultiplierReward::Start() {
    timer = EncryptedPrefs::GetInt("TimerRemain");
    loaded_ = true;
    if (timer > 0) CalculateTimeTillLastLogin(false);
}

void TimeBaseMultiplierReward::StartRewarding(int rewardTimInMinutes) {
    EncryptedPrefs::SetString("LastLogin", StoredDate::Write(scene().services().clock->NowUtcMicros()));
    timer = rewardTimInMinutes * 60.0;
    IncreaseCoinPerSecond();
}

void TimeBaseMultiplierReward::IncreaseCoinPerSecond() {
    InvokeRepeating(kStep, 0.0f, 1.0f, [this] { DecreaseTimer(); });
}

void TimeBaseMultiplierReward::DecreaseTimer() {
    timer -= 1.0;
    if (coinManager) coinManager->PayIncome(std::trunc(coinManager->CoinRate / 3600.0));
    if (timer <= 0) CancelInvoke(kStep);
    // The time left goes with the coins it paid, so a killed game keeps it.
    if (++stepsSinceSave_ >= CoinManager::kSaveEverySeconds || timer <= 0) {
        stepsSinceSave_ = 0;
        SaveTogether save(scene());
        if (coinManager) coinManager->Save();
        EncryptedPrefs::SetInt("TimerRemain", timer > 0 ? static_cast<int>(timer) : 0);
    }
}

void TimeBaseMultiplierReward::CalculateTimeTillLastLogin(bool pauseReward) {
    const std::optional<std::int64_t> started = StoredDate::Read(EncryptedPrefs::GetString("LastLogin"));
    if (!started) {
        // Only a hand-edited store gets here: with no start moment the time
        // away is unknown, so the multiplier ends without paying for it.
        CancelInvoke(kStep);
        timer = 0;
        return;
    }
    // Real seconds since the start (a clock change or a new time zone does
    // not add or remove any). A clock set before the start counts as none,
    // so it neither takes coins nor lengthens the multiplier.
    const double elapsed =
        std::max(0.0, static_cast<double>(scene().services().clock->NowUtcMicros() - *started) / kMicrosPerSecond);
    const double rate = coinManager ? coinManager->CoinRate : 0.0;
    if (elapsed < timer) {
        timer -= elapsed;
        PayExtra(std::trunc(elapsed * rate / 3600.0), pauseReward);
        IncreaseCoinPerSecond();
    } else {
        PayExtra(std::trunc(timer * rate / 3600.0), pauseReward);
        timer = 0;
    }
}

void TimeBaseMultiplierReward::PayExtra(double coins, bool pauseReward) {
    if (pauseReward) {
        if (coinManager) coinManager->IncreaseCoins(coins, true);
    } else if (popUpOffline) {
        popUpOffline->SetReward(static_cast<float>(coins));
    }
}

void TimeBaseMultiplierReward::OnApplicationPause(bool paused) {
    if (paused) {
        if (timer > 0) {
            CancelInvoke(kStep);
            EncryptedPrefs::SetInt("TimerRemain", static_cast<int>(timer));
        }
    } else if (timer > 0) {
        CalculateTimeTillLastLogin(true);
    }
}

void TimeBaseMultiplierReward::OnDisable() {
    if (timer > 0) CancelInvoke(kStep);
    if (!loaded_) return;
    EncryptedPrefs::SetInt("TimerRemain", timer > 0 ? static_cast<int>(timer) : 0);
}

}  // namespace brellow
