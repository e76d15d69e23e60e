// Coins spent or granted between runs are on disk at once, with what they
// bought: a crash before the next pause neither refunds a purchase nor loses a reward.
#include "ShopRig.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace economy_test;
using brellow::EncryptedPrefs;

TEST(SavedCoins, EachPurchaseSavesTheNewBalanceBesideWhatItBought) {
    struct Case {
        const char* what;
        std::function<void(ShopRig&)> buy;
        const char* boughtKey;
    };
    const Case cases[] = {
        {"a bus", [](ShopRig& rig) { rig.shop->BuyItem(3); }, "ItemNumber3"},
        {"a transmission step", [](ShopRig& rig) { rig.upgrades->UpdateTransmission(); }, "transmissionUpgrade0"},
        {"a passenger step", [](ShopRig& rig) { rig.upgrades->UpdatePassenger(); }, "upgradedPassengerLimit0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShopRig rig;
        rig.Start(5000);
        c.buy(rig);
        EXPECT_EQ(EncryptedPrefs::GetInt(c.boughtKey), 1);
        EXPECT_EQ(EncryptedPrefs::GetString("AmountOfCoins"), std::to_string(static_cast<long long>(rig.coins->CoinAmount)));
        EXPECT_FALSE(EncryptedPrefs::GetString("LastTime").empty());
    }
}

}  // namespace
