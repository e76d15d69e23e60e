/*
 * Builds an EconomyData from the root node in three passes: the shop list, the daily reward and
 * the upgrade pictures. A fault is reported through Fail on the node it belongs to, and the code
 * then goes on with the next value.
 */
#include "game/economy/EconomyData.h"

#include "game/driving/TypeOfVehicle.h"

#include <algorithm>
#include <string>

namespace brellow {

EconomyData LoadEconomyData(const data::DataNode& root) {
    EconomyData economy;
    const std::vector<data::DataNode> shop = root.Array("shop", kVehicleCount);
    // The shop looks models up by position, the bus catalogue by type: both must agree.
    if (shop.size() > static_cast<std::size_t>(kVehicleCount)) {
        root.Fail("shop", "exactly " + std::to_string(kVehicleCount) + " entries, Bus01 to Bus10 in order");
    }
    // Surplus entries were reported above and are skipped here, so the cast to TypeOfVehicle gets
    // no index past the last model.
    for (std::size_t i = 0; i < shop.size() && i < static_cast<std::size_t>(kVehicleCount); ++i) {
        const std::string_view expected = ToString(static_cast<TypeOfVehicle>(i));
        if (shop[i].String("name") != expected) shop[i].Fail("name", "\"" + std::string(expected) + "\" at this position");
        // Pushed even after a wrong name, so that entry i of shopPrices stays the price found at
        // position i.
        economy.shopPrices.push_back(shop[i].Int("price", 0));
    }

    const data::DataNode reward = root.Object("dailyReward");
    economy.coinRewardImg = reward.String("coinRewardImg");
    economy.multiplierRewardImg = reward.String("multiplierRewardImg");
    // The target's own size sets how many amounts are needed. For four steps, a list of three is
    // reported and nothing is copied; an empty list leaves the defaults without a report from
    // here.
    const auto readSteps = [&](const char* field, auto& steps, int max) {
        const std::vector<int> values = reward.IntArray(field, 1, max);
        if (values.size() == steps.size()) std::copy(values.begin(), values.end(), steps.begin());
        else if (!values.empty()) reward.Fail(field, "exactly " + std::to_string(steps.size()) + " amounts, one a step");
    };
    readSteps("coinHours", economy.dailyAmounts.coinHours, 1000);
    readSteps("multiplierMinutes", economy.dailyAmounts.multiplierMinutes, 24 * 60);
    economy.dailyAmounts.firstStartCoins = reward.Int("firstStartCoins", 0, 1'000'000'000);

    const data::DataNode updates = root.Object("busUpdates");
    economy.passengerUpgrade = updates.String("passengerUpgrade");
    economy.transmissionUpgrade = updates.String("transmissionUpgrade");
    economy.upgradeParticles = updates.String("particles");
    return economy;
}

}  // namespace brellow
