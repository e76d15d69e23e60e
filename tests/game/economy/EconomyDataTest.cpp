/*
 * Checks that the economy data loads without errors from the shipped file, and that a faulty
 * document is reported with the place and the rule it breaks. The second test builds a valid
 * document in memory, breaks it in one spot per case and compares the first message, so changing a
 * message's wording or the order of the checks breaks it.
 */
#include "game/economy/EconomyData.h"

#include "game/driving/TypeOfVehicle.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace {

using brellow::data::DataErrors;
using brellow::data::DataFile;

TEST(EconomyData, TheShippedFileLoadsWithOnePricePerBus) {
    DataErrors errors;
    const DataFile file(BRELLOW_ASSET_DIR "/data", "economy.json", errors);
    const brellow::EconomyData economy = brellow::LoadEconomyData(file.root());
    EXPECT_TRUE(errors.empty()) << errors.Report();
    EXPECT_EQ(economy.shopPrices.size(), static_cast<std::size_t>(brellow::kVehicleCount));
    EXPECT_FALSE(economy.coinRewardImg.empty());
    EXPECT_GT(economy.dailyAmounts.coinHours[0], 0);
    EXPECT_GT(economy.dailyAmounts.multiplierMinutes[0], 0);
}

TEST(EconomyData, ReportsEachFaultWithItsPlace) {
    // Builds a fresh document per case, so one edit cannot leak into the next. Names come from the
    // enum in order, and the first price is 0, the lowest allowed.
    const auto valid = [] {
        nlohmann::json doc;
        for (int i = 0; i < brellow::kVehicleCount; ++i) {
            doc["shop"].push_back({{"name", std::string(ToString(static_cast<brellow::TypeOfVehicle>(i)))}, {"price", 100 * i}});
        }
        doc["dailyReward"] = {{"coinRewardImg", "coin"},      {"multiplierRewardImg", "star"}, {"coinHours", {1, 2, 3, 4}},
                              {"multiplierMinutes", {60, 120, 180}}, {"firstStartCoins", 100}};
        doc["busUpdates"] = {{"passengerUpgrade", "arrow"}, {"transmissionUpgrade", "gauge"}, {"particles", "burst"}};
        return doc;
    };
    struct Case {
        const char* what;
        void (*edit)(nlohmann::json&);
        std::string expected;
    };
    // Where one edit causes several faults, the expected text is the first found: after the swap
    // Bus03 sits at index 1, where Bus02 belongs, and index 2 is wrong as well.
    const Case cases[] = {
        {"a model missing", [](nlohmann::json& d) { d["shop"].erase(9); },
         "economy.json: -: shop: a list of at least 10 entries"},
        {"an extra model", [](nlohmann::json& d) { d["shop"].push_back({{"name", "Bus11"}, {"price", 1}}); },
         "economy.json: -: shop: exactly 10 entries, Bus01 to Bus10 in order"},
        {"models swapped", [](nlohmann::json& d) { std::swap(d["shop"][1], d["shop"][2]); },
         "economy.json: Bus03: name: \"Bus02\" at this position"},
        {"a negative price", [](nlohmann::json& d) { d["shop"][4]["price"] = -5; },
         "economy.json: Bus05: price: an integer of at least 0"},
        {"a picture missing", [](nlohmann::json& d) { d["dailyReward"].erase("multiplierRewardImg"); },
         "economy.json: dailyReward: multiplierRewardImg: a non-empty text (missing)"},
        {"a coin step short", [](nlohmann::json& d) { d["dailyReward"]["coinHours"] = {1, 2, 3}; },
         "economy.json: dailyReward: coinHours: exactly 4 amounts, one a step"},
        {"a 2X step of no minutes", [](nlohmann::json& d) { d["dailyReward"]["multiplierMinutes"] = {60, 0, 180}; },
         "economy.json: dailyReward: multiplierMinutes: a list of integers from 1 to 1440"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        nlohmann::json doc = valid();
        c.edit(doc);
        DataErrors errors;
        // The document's text is passed in directly; the name given beside it is the prefix of the
        // expected messages.
        const DataFile file(doc.dump(), "economy.json", errors, true);
        (void)brellow::LoadEconomyData(file.root());
        // Ends the test here if nothing was reported, since front needs a non-empty list.
        ASSERT_FALSE(errors.empty());
        EXPECT_EQ(errors.messages().front(), c.expected) << errors.Report();
    }
}

}  // namespace
