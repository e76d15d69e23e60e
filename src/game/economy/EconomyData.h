// assets/data/economy.json: the bus shop's prices and the pictures and
// effect of the daily reward and the upgrade notice.
//
//   { "shop": [ { "name": "Bus01", "price": 0 }, ... ten entries, Bus01 to Bus10 in order ],
//     "dailyReward": { "coinRewardImg": "<sprite>", "multiplierRewardImg": "<sprite>",
//                      "coinHours": [h1, h3, h5, h7], "multiplierMinutes": [m2, m4, m6],
//                      "firstStartCoins": <coins> },
//     "busUpdates": { "passengerUpgrade": "<sprite>", "transmissionUpgrade": "<sprite>",
//                     "particles": "<particle effect>" } }
#pragma once

#include "game/data/DataReader.h"
#include "game/economy/DailyReward.h"

#include <string>
#include <vector>

namespace brellow {

struct EconomyData {
    std::vector<int> shopPrices;  ///< exactly kVehicleCount; entry i is TypeOfVehicle i
    std::string coinRewardImg;
    std::string multiplierRewardImg;
    DailyRewardAmounts dailyAmounts;
    std::string passengerUpgrade;
    std::string transmissionUpgrade;
    std::string upgradeParticles;
};

/// Reads the file's root; every fault goes to the node's errors.
[[nodiscard]] EconomyData LoadEconomyData(const data::DataNode& root);

}  // namespace brellow
