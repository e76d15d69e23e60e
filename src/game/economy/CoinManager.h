// The player's purse and the idle income: coins from the passengers ever
// delivered to the stations, paid in small steps while the game runs and
// for up to four hours of the time it was closed; the end-of-run reward.
// Every coin given or taken goes through IncreaseCoins, which saves the new
// amount at once (inside the caller's batch, beside what the coins bought);
// idle income is saved at least every kSaveEverySeconds, so a crash loses
// at most those seconds and never hands back a purchase.
#pragma once

#include "game/core/NumberFormat.h"

#include "engine/Component.h"

#include <cstdint>
#include <limits>
#include <string>

namespace engine {
class Text;
}

namespace brellow {

class StationList;
class OfflineEarningOffer;

class CoinManager final : public engine::Component {
public:
    static constexpr double kSaveEverySeconds = 10.0;

    /// Adds `value` coins (negative to spend; callers check CoinAmount first)
    /// and saves the amount with "LastTime".
    void IncreaseCoins(double value, bool playAnim);
    /// Idle income (the timers here, the timed multiplier's extra): adds
    /// without the animation; saved once kSaveEverySeconds have passed since
    /// the last save.
    void PayIncome(double value);
    /// Loads the station counts, builds the rate and the level, offers the offline earnings.
    void CoinGeneratedinStart();
    /// (Re)starts the one repeating income timer for the current rate.
    void SetCoinGenerationRate();
    /// Sums the rate again from the stations' figures (edited while the game runs).
    void RefreshRate();
    /// Income step of a rate of 3600 an hour or more: the whole coins of one second.
    void IncreaseCoinPerSecond();
    /// Income step of a lower rate: one coin.
    void IncreaseCoinAsPerTime();
    /// A delivery of `PassengerInc` passengers to station number `stationNumer`.
    void ChangeInGenerationRate(int stationNumer, int PassengerInc);
    /// Works out and shows the reward of the run that just ended.
    void SetReward();
    /// Pays `ValueMultiplier` times the reward and clears the tap bonus; the
    /// kept offer goes in the payment's commit.
    void GetReward(int ValueMultiplier);
    /// Keeps the reward just worked out as the run's unanswered offer (inside
    /// the run end's batch): a game that ends before the player answers pays
    /// it once at the next start.
    void KeepRewardOffer();
    /// The player left the game-over screen without a payment.
    void DropRewardOffer();
    /// The income of the time since "LastTime" (at most four hours, negative
    /// when the clock was set back); 0 at a first start.
    [[nodiscard]] float OfflineEarnings() const;
    /// The minutes since "LastTime", at most four hours; 0 at a first start.
    [[nodiscard]] double OfflineMinutes() const;
    /// "LastTime" and "AmountOfCoins" in one commit (inside the caller's
    /// batch, when there is one).
    /// "LastTime" never moves backwards: a clock set back and then right
    /// again pays only for time that really passed.
    void Save();

    /// Taken from GenerateStations at start.
    StationList* stations = nullptr;
    int RewardAmount = 0;
    /// The tap bonus of the current run.
    int amountForClicks = 0;

    // Designer-set.
    engine::Text* rateText = nullptr;
    engine::Text* coinText = nullptr;
    engine::Text* coinGameOverText = nullptr;
    engine::Text* doubleAmountCoin = nullptr;
    OfflineEarningOffer* popUpOffline = nullptr;  ///< the PopUpOfflineEarning

    NumberFormat formatter;
    /// Coins per hour.
    double CoinRate = 0.0;
    /// Always a whole number.
    double CoinAmount = 0.0;

protected:
    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    /// The single reward of a run whose game-over screen was never answered.
    void PayKeptRewardOffer();
    void ShowCoins();
    void ShowRate(std::string_view suffix);

    std::string label_;  // reused for the coin label every income step
    bool loaded_ = false;        // a purse never loaded must not overwrite the saved one
    double lastSaveTime_ = 0.0;  // game time of the last save
    std::int64_t lastTimeSaved_ = std::numeric_limits<std::int64_t>::min();  // UTC micros of "LastTime"
    // Minutes of offline earnings on offer and not yet taken: "LastTime" is
    // saved that far back, so closing the game before taking them keeps them.
    double offeredMinutes_ = 0.0;
};

}  // namespace brellow
