/*
 * Keeps the purse and the hourly rate that feeds it. Start reads the purse, sums the rate from the
 * stations, puts offline earnings on offer, pays a reward left from an earlier run and then starts
 * the income timer; a delivery raises the rate and restarts that timer. Coins enter by
 * IncreaseCoins, which saves at once, or by PayIncome, which saves at intervals. At the end of a
 * run SetReward works out the amount that KeepRewardOffer stores, and GetReward or DropRewardOffer
 * clears it.
 */
#include "game/economy/CoinManager.h"

#include "game/core/EncryptedPrefs.h"
#include "game/economy/EconomyPopups.h"
#include "game/economy/SaveTogether.h"
#include "game/economy/StoredDate.h"
#include "game/economy/TimeTillGameExit.h"
#include "game/presentation/SoundManager.h"
#include "game/screens/UIUpdatingManager.h"
#include "game/world/GenerateStations.h"
#include "game/world/LevelManager.h"
#include "game/world/ScoreManager.h"
#include "game/world/Station.h"

#include "engine/Animator.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Ui.h"
#include "engine/WallClock.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace brellow {

namespace {

constexpr std::string_view kCoinsKey = "AmountOfCoins";
constexpr std::string_view kLastTimeKey = "LastTime";
constexpr std::string_view kRewardOfferKey = "RunRewardOffer";
constexpr double kOfflineCapMinutes = 240.0;

// The saved coin text: 15 significant digits, which is plain digits for
// every whole amount below 10^15; larger amounts keep every digit rather
// than an exponent form that would not read back.
std::string CoinText(double amount) {
    // Large enough for the greatest double written in full: 309 digits, a sign and the terminator.
    char text[400];
    std::snprintf(text, sizeof text, std::fabs(amount) < 1e15 ? "%.15G" : "%.0f", amount);
    return text;
}

}  // namespace

void CoinManager::Start() {
    if (EncryptedPrefs::GetString(kCoinsKey).empty()) EncryptedPrefs::SetString(kCoinsKey, "0");
    stations = GenerateStations::Instance ? GenerateStations::Instance->stations : nullptr;

    const std::string digits = formatter.RoundOffDecimal(EncryptedPrefs::GetString(kCoinsKey));
    double amount = 0.0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), amount);
    // The parse must also use up the whole text, so "12abc" is rejected instead of being read as
    // 12.
    if (ec != std::errc() || end != digits.data() + digits.size()) {
        engine::Log::Warning("saved \"AmountOfCoins\" is not a number: \"" + digits + "\"; the purse starts at 0");
        amount = 0.0;
    }
    CoinAmount = amount;
    // When no date can be read, lastTimeSaved_ stays at the lowest value and the first save simply
    // takes the clock's time.
    if (const std::optional<std::int64_t> saved = StoredDate::Read(EncryptedPrefs::GetString(kLastTimeKey))) {
        lastTimeSaved_ = *saved;
    }
    ShowCoins();
    amountForClicks = 0;
    loaded_ = true;
    lastSaveTime_ = Time().time;

    CoinGeneratedinStart();
    // After the offline earnings are on offer, so the save it makes keeps their time back.
    PayKeptRewardOffer();
    // Comes last because the timer's period depends on the rate summed in CoinGeneratedinStart.
    SetCoinGenerationRate();
}

void CoinManager::IncreaseCoins(double value, bool playAnim) {
    CoinAmount += value;
    ShowCoins();
    Save();
    scene().Record("coins", value < 0 ? "spend" : "grant", value);
    if (playAnim && UIUpdatingManager::Instance && UIUpdatingManager::Instance->coinPassengerAnim) {
        UIUpdatingManager::Instance->coinPassengerAnim->SetTrigger("AddedCoins");
    }
}

void CoinManager::PayIncome(double value) {
    CoinAmount += value;
    ShowCoins();
    // A save from any path restarts the interval: after a purchase saved at 95 s, income is next
    // saved at 105 s or later.
    if (Time().time - lastSaveTime_ >= kSaveEverySeconds) Save();
}

void CoinManager::CoinGeneratedinStart() {
    if (stations) {
        for (std::size_t i = 0; i < stations->stations.size(); ++i) {
            Station& station = stations->stations[i];
            // Sets the station's count, so it has to run before PassengerCount is used for the
            // rate below.
            station.SetPassengerCount(static_cast<int>(i));
            CoinRate += static_cast<double>(station.GoldPerHour()) * station.PassengerCount;
            if (LevelManager::Instance) LevelManager::Instance->IncreaseTotalPassenger(station.PassengerCount, false);
        }
    }
    ShowRate("/Hr");
    if (EncryptedPrefs::GetString(kLastTimeKey).empty()) return;  // first start
    // A clock set back gives a negative amount, which the popup ignores.
    const float earnings = OfflineEarnings();
    if (popUpOffline) popUpOffline->SetReward(earnings);
    // Time is held back only for an offer worth at least one coin. At 10 coins an hour, two
    // minutes round to 0, so the next save counts them as used up.
    if (earnings > 0 && popUpOffline) offeredMinutes_ = OfflineMinutes();
}

double CoinManager::OfflineMinutes() const {
    if (EncryptedPrefs::GetString(kLastTimeKey).empty()) return 0.0;
    const engine::WallClock* clock = scene().services().clock;
    if (!clock) return 0.0;
    return std::min(TimeTillGameExit(*clock).CalculateTime(kLastTimeKey), kOfflineCapMinutes);
}

// At 900 coins an hour and ten hours away, the minutes are capped at 240 and the result is 15 x
// 240 = 3600 coins.
float CoinManager::OfflineEarnings() const {
    // Single precision, halves to even (the default rounding mode).
    return std::nearbyint(static_cast<float>(CoinRate / 60.0 * OfflineMinutes()));
}

void CoinManager::RefreshRate() {
    if (!stations) return;
    // The sum starts from zero because the loop covers every station; without the reset the old
    // rate would be counted twice.
    CoinRate = 0.0;
    for (const Station& station : stations->stations) CoinRate += static_cast<double>(station.GoldPerHour()) * station.PassengerCount;
    ShowRate("/Hr");
    SetCoinGenerationRate();
}

void CoinManager::SetCoinGenerationRate() {
    // Without this, every delivery would leave the previous timer running beside the new one and
    // income would be paid twice.
    CancelInvoke();
    // Fast rates pay a batch each second, while slower ones pay single coins further apart: 1800
    // an hour gives one coin every 2 s. At exactly 3600 the batch is one coin.
    if (CoinRate >= 3600.0) {
        InvokeRepeating("IncreaseCoinPerSecond", 0.0f, 1.0f, [this] { IncreaseCoinPerSecond(); });
    } else {
        // A rate of 0 gives an infinite period: one step after 1 s, then none.
        const float period = static_cast<float>(3600.0 / CoinRate);
        InvokeRepeating("IncreaseCoinAsPerTime", 1.0f, period, [this] { IncreaseCoinAsPerTime(); });
    }
}

// Truncation keeps CoinAmount whole: 9000 an hour is 2.5 a second and pays 2.
void CoinManager::IncreaseCoinPerSecond() { PayIncome(std::trunc(CoinRate / 3600.0)); }

void CoinManager::IncreaseCoinAsPerTime() { PayIncome(1.0); }

void CoinManager::ChangeInGenerationRate(int stationNumer, int PassengerInc) {
    // Checked before anything changes, so a bad station number leaves the level, the rate and the
    // station's count as they were.
    if (!stations || stationNumer < 0 || stationNumer >= static_cast<int>(stations->stations.size())) {
        engine::Log::Error("CoinManager: delivery to station " + std::to_string(stationNumer) + ", which is not in the station list");
        return;
    }
    if (LevelManager::Instance) LevelManager::Instance->IncreaseTotalPassenger(PassengerInc, true);
    Station& station = stations->stations[static_cast<std::size_t>(stationNumer)];
    // Adds just the share of the new passengers: 5 of them at 20 coins an hour raise the rate by
    // 100.
    CoinRate += static_cast<double>(PassengerInc) * station.GoldPerHour();
    station.IncreasePassenger(stationNumer, PassengerInc);
    ShowRate("/H");
    SetCoinGenerationRate();
}

void CoinManager::SetReward() {
    int stationReward = 0;
    const int cross = GenerateStations::Instance ? GenerateStations::Instance->stationCross : 0;
    if (stations && cross >= 0 && cross < static_cast<int>(stations->stations.size())) {
        stationReward = stations->stations[static_cast<std::size_t>(cross)].rewardGoldofStation;
    }
    const float score = ScoreManager::Instance ? ScoreManager::Instance->score : 0.0f;
    // Halves round to even: a station reward of 50, a tap bonus of 12 and a score of 250 give 50 +
    // 12 + 2 = 64.
    RewardAmount = stationReward + amountForClicks + static_cast<int>(std::nearbyint(score / 100.0f));

    char text[16];
    std::snprintf(text, sizeof text, "%d", RewardAmount);
    if (coinGameOverText) coinGameOverText->SetText(text);
    std::snprintf(text, sizeof text, "%d", 2 * RewardAmount);
    if (doubleAmountCoin) doubleAmountCoin->SetText(text);
}

void CoinManager::GetReward(int ValueMultiplier) {
    {
        // Groups the payment with the removal of the stored offer; saved apart, an interruption
        // between them could pay the same reward again at the next start.
        SaveTogether payment(scene());
        // The cast makes the product a double, so a large multiplier cannot overflow an int.
        IncreaseCoins(static_cast<double>(ValueMultiplier) * RewardAmount, true);
        DropRewardOffer();
    }
    if (SoundManager::Instance) SoundManager::Instance->PlayClip(SoundManager::Instance->coinCollected);
    amountForClicks = 0;
}

void CoinManager::KeepRewardOffer() { EncryptedPrefs::SetInt(kRewardOfferKey, RewardAmount); }

void CoinManager::DropRewardOffer() {
    if (EncryptedPrefs::HasKey(kRewardOfferKey)) EncryptedPrefs::DeleteKey(kRewardOfferKey);
}

void CoinManager::PayKeptRewardOffer() {
    if (!EncryptedPrefs::HasKey(kRewardOfferKey)) return;
    // A value failing its check reads 0 and is only dropped.
    const int offer = EncryptedPrefs::GetInt(kRewardOfferKey);
    SaveTogether payment(scene());
    if (offer > 0) IncreaseCoins(offer, true);
    DropRewardOffer();
}

void CoinManager::OnApplicationPause(bool paused) {
    if (paused && loaded_) Save();
}

void CoinManager::OnApplicationQuit() {
    if (loaded_) Save();
}

void CoinManager::Save() {
    // Taken offline earnings (or none offered) leave nothing to keep back.
    if (offeredMinutes_ != 0.0 && !(popUpOffline && popUpOffline->HasOffer())) offeredMinutes_ = 0.0;
    SaveTogether save(scene());
    if (const engine::WallClock* clock = scene().services().clock) {
        // Minutes become microseconds. With 30 minutes on offer the saved time lies 30 minutes
        // behind the clock, however long play goes on, so the next start can offer them again.
        // After ten hours away only the capped 240 minutes are held back.
        const auto keptBack = static_cast<std::int64_t>(std::llround(offeredMinutes_ * 60e6));
        lastTimeSaved_ = std::max(lastTimeSaved_, clock->NowUtcMicros() - keptBack);
        EncryptedPrefs::SetString(kLastTimeKey, StoredDate::Write(lastTimeSaved_));
    }
    // Saved even when there is no clock; in that case the stored time stays as it was.
    EncryptedPrefs::SetString(kCoinsKey, CoinText(CoinAmount));
    lastSaveTime_ = Time().time;
}

void CoinManager::ShowCoins() {
    if (!coinText) return;
    // label_ is shared with ShowRate, so its text holds only until either method runs again.
    formatter.Format(CoinAmount, label_);
    coinText->SetText(label_);
}

void CoinManager::ShowRate(std::string_view suffix) {
    if (!rateText) return;
    formatter.Format(CoinRate, label_);
    label_.append(suffix);
    rateText->SetText(label_);
}

}  // namespace brellow
