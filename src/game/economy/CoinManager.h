// The player's purse and the idle income: coins from the passengers ever
// delivered to the stations, paid in small steps while the game runs and
// for up to four hours of the time it was closed; the end-of-run reward.
// Every coin given or taken goes through IncreaseCoins.
#pragma once

#include "game/core/NumberFormat.h"

#include "engine/Component.h"

#include <string>

namespace engine {
class Text;
}

namespace brellow {

class StationList;
class OfflineEarningOffer;

class CoinManager final : public engine::Component {
public:
    /// Adds `value` coins (negative to spend; callers check CoinAmount first).
    void IncreaseCoins(double value, bool playAnim);
    /// Loads the station counts, builds the rate and the level, offers the offline earnings.
    void CoinGeneratedinStart();
    /// (Re)starts the one repeating income timer for the current rate.
    void SetCoinGenerationRate();
    /// Income step of a rate of 3600 an hour or more: the whole coins of one second.
    void IncreaseCoinPerSecond();
    /// Income step of a lower rate: one coin.
    void IncreaseCoinAsPerTime();
    /// A delivery of `PassengerInc` passengers to station number `stationNumer`.
    void ChangeInGenerationRate(int stationNumer, int PassengerInc);
    /// Works out and shows the reward of the run that just ended.
    void SetReward();
    /// Pays `ValueMultiplier` times the reward and clears the tap bonus.
    void GetReward(int ValueMultiplier);
    /// The income of the time since "LastTime" (at most four hours, negative
    /// when the clock was set back); 0 at a first start.
    [[nodiscard]] float OfflineEarnings() const;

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
    void ShowCoins();
    void ShowRate(std::string_view suffix);
    void Save();

    std::string label_;  // reused for the coin label every income step
};

}  // namespace brellow
