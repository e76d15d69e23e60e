/*
 * Checks how the purse earns, saves and reloads coins. The hourly rate is the sum over the
 * stations of saved passengers times coins per hour; it pays while the game runs and, from the
 * saved time, for a limited absence. A test writes its saved values, calls Start and runs one
 * frame, in which the manager reads them. Store and clock live outside the scene, so quitting it
 * and calling Start again plays the part of a relaunch.
 */
#include "game/economy/CoinManager.h"

#include "game/core/EncryptedPrefs.h"
#include "game/economy/EconomyPopups.h"
#include "game/economy/StoredDate.h"
#include "game/world/GenerateStations.h"
#include "game/world/ScoreManager.h"
#include "game/world/Station.h"

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Ui.h"
#include "platform/headless/SimulatedClock.h"
#include "platform/memory/MemoryPreferenceStore.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using brellow::CoinManager;
using brellow::EncryptedPrefs;

// Stands in for the offline popup and keeps each amount it is given, so a test can check both the
// values and how often they came.
struct RecordingOffer final : brellow::OfflineEarningOffer {
    void SetReward(float value) override { offers.push_back(value); }
    [[nodiscard]] bool HasOffer() const override { return false; }
    std::vector<float> offers;
};

// At 10 ms a frame, checks at 0.99 and 1.01 s fall on either side of a payment due at 1 s.
constexpr double kFrame = 1.0 / 100.0;

// Stations with 10 and 25 coins an hour per passenger; the purse on top.
class CoinManagerTest : public ::testing::Test {
protected:
    // The preferences are bound statically, so each test connects them to its own empty store
    // before it writes a saved value.
    CoinManagerTest() { EncryptedPrefs::Bind(&store, &random, &brellow::PrefsKeys::Defaults()); }
    ~CoinManagerTest() override {
        // Quitting saves the purse, so it has to come before the preferences are unbound. The
        // scene is null when a test has already closed it.
        if (scene) scene->Quit();
        EncryptedPrefs::Bind(nullptr, nullptr, nullptr);
    }

    // Must run before the first frame, when the rate is worked out from these counts.
    void SavedCounts(int first, int second) {
        EncryptedPrefs::SetInt("PassengerAtThisStation0", first);
        EncryptedPrefs::SetInt("PassengerAtThisStation1", second);
    }

    void Start() {
        // Sets the station figures anew on each call, so a test that wants other ones must change
        // them after Start and before the first frame.
        list.stations.resize(2);
        list.stations[0].goldPerHour = 10;
        list.stations[0].rewardGoldofStation = 100;
        list.stations[1].goldPerHour = 25;
        scene = std::make_unique<engine::Scene>(engine::Services{&store, &clock, &random});
        // The scope closes when Start returns, so the manager has its labels, stations and popup
        // before any frame runs.
        engine::Scene::BuildScope scope(*scene);
        engine::GameObject& root = scene->CreateObject("Economy");
        root.AddComponent<brellow::GenerateStations>().stations = &list;
        score = &root.AddComponent<brellow::ScoreManager>();
        coins = &root.AddComponent<CoinManager>();
        coins->coinText = &scene->CreateObject("Coins").AddComponent<engine::Text>();
        coins->rateText = &scene->CreateObject("Rate").AddComponent<engine::Text>();
        coins->coinGameOverText = &scene->CreateObject("Reward").AddComponent<engine::Text>();
        coins->doubleAmountCoin = &scene->CreateObject("Double").AddComponent<engine::Text>();
        coins->popUpOffline = &offer;
    }

    // The half frame of tolerance makes the loop stop at the frame nearest to the given time, even
    // though the summed frame times carry rounding errors.
    void RunUntil(double seconds) {
        while (scene->time().time + kFrame / 2 < seconds) scene->RunFrame(kFrame);
    }

    platform::MemoryPreferenceStore store;
    engine::Random random{3};
    platform::SimulatedClock clock{{2026, 6, 10, 12, 0, 0, 0}};
    brellow::StationList list;
    RecordingOffer offer;
    // Declared after the store, clock, station list and offer it points to, so it is destroyed
    // before them.
    std::unique_ptr<engine::Scene> scene;
    brellow::ScoreManager* score = nullptr;
    CoinManager* coins = nullptr;
};

TEST_F(CoinManagerTest, TheRateComesFromTheSavedCountsAndPaysACoinEvery45Seconds) {
    SavedCounts(3, 2);
    Start();
    scene->RunFrame(kFrame);
    // 3 * 10 + 2 * 25 = 80 an hour, one coin each 3600 / 80 = 45 s. The first coin comes after 1
    // s, so the next are due at 46 and 91 s.
    EXPECT_EQ(coins->CoinRate, 80.0);
    EXPECT_EQ(coins->rateText->text, "80/Hr");
    struct Step {
        double at;
        double coins;
    };
    for (const Step s : {Step{0.99, 0}, Step{1.01, 1}, Step{45.99, 1}, Step{46.01, 2}, Step{90.99, 2}, Step{91.01, 3}}) {
        RunUntil(s.at);
        EXPECT_EQ(coins->CoinAmount, s.coins) << "at " << s.at << " s";
    }
    EXPECT_EQ(coins->coinText->text, "3");
}

TEST_F(CoinManagerTest, RatesOf3600AndMorePayTheWholeCoinsOfEachSecondFromTheStart) {
    struct Case {
        int passengersAtTen;
        double perSecond;
    };
    // Each second pays the hourly rate over 3600 without the fraction: 7190 gives 1.997 and pays
    // 1, 7200 pays 2.
    for (const Case c : {Case{360, 1}, Case{719, 1}, Case{720, 2}}) {  // 3600, 7190, 7200 an hour
        SCOPED_TRACE(c.passengersAtTen);
        EncryptedPrefs::DeleteKey("AmountOfCoins");  // the last case's quit saved its purse
        SavedCounts(c.passengersAtTen, 0);
        Start();
        scene->RunFrame(kFrame);
        EXPECT_EQ(coins->CoinAmount, c.perSecond) << "the first step is at once";
        RunUntil(0.99);
        EXPECT_EQ(coins->CoinAmount, c.perSecond);
        RunUntil(1.01);
        EXPECT_EQ(coins->CoinAmount, 2 * c.perSecond);
        // Closes this case's scene before the next case writes its saved values and starts again.
        scene->Quit();
        scene.reset();
    }
}

TEST_F(CoinManagerTest, OfflineEarningsAreCappedAtFourHoursAndRoundedHalfToEven) {
    struct Case {
        int passengersAtTen;  // rate = 10 x this
        double minutesAway;
        float offer;
    };
    // At 120 an hour each minute is worth 2 coins, so 30 minutes give 60 and anything beyond 240
    // gives 480. At 60 an hour the minutes are the coins, which shows the rounding: 12.5 goes to
    // 12 and 13.5 to 14.
    const Case cases[] = {
        {12, 300, 480},   // 120/h, capped at 240 min
        {12, 30, 60},
        {12, 240, 480},
        {6, 12.5, 12},    // 12.5 to the even neighbour
        {6, 13.5, 14},
        {12, -90, -180},  // clock set back: negative, the popup ignores it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.minutesAway);
        offer.offers.clear();
        SavedCounts(c.passengersAtTen, 0);
        // Moves the saved time back by the minutes away, at 60 million microseconds each. A
        // negative value puts it ahead of the clock.
        EncryptedPrefs::SetString("LastTime", brellow::StoredDate::Write(clock.NowUtcMicros() - static_cast<std::int64_t>(c.minutesAway * 60e6)));
        Start();
        scene->RunFrame(kFrame);
        // Comparing the whole list also proves that a start makes exactly one offer.
        EXPECT_EQ(offer.offers, std::vector<float>{c.offer});
        scene->Quit();
        scene.reset();
    }
}

TEST_F(CoinManagerTest, AFirstStartWritesZeroCoinsAndOffersNothing) {
    Start();
    scene->RunFrame(kFrame);
    // The zero is written in the first frame already, not on quitting. Without a saved time there
    // is no absence to pay for.
    EXPECT_EQ(EncryptedPrefs::GetString("AmountOfCoins"), "0");
    EXPECT_TRUE(offer.offers.empty());
}

TEST_F(CoinManagerTest, TheRunRewardIsStationPlusTapsPlusTheScoreInHundredsHalfToEven) {
    Start();
    scene->RunFrame(kFrame);
    coins->amountForClicks = 35;
    score->score = 250.0f;  // 2.5 rounds to 2
    coins->SetReward();
    // 100 for station 0, 35 for the taps and 250 / 100 rounded to 2 make 137. The second label
    // shows the doubled sum in advance.
    EXPECT_EQ(coins->RewardAmount, 137);
    EXPECT_EQ(coins->coinGameOverText->text, "137");
    EXPECT_EQ(coins->doubleAmountCoin->text, "274");

    coins->GetReward(2);
    // The factor of 2 is applied on payment. No passengers are saved, so the rate is zero and the
    // purse holds the reward alone. The tap amount is cleared so that it can't count in the next
    // run.
    EXPECT_EQ(coins->CoinAmount, 274.0);
    EXPECT_EQ(coins->amountForClicks, 0);
}

TEST_F(CoinManagerTest, ADeliveryRaisesTheRateAndSavesTheStationCount) {
    list.stations.resize(2);
    Start();
    // Replaces the 25 that Start has just set; four passengers at 15 then make the rate of 60.
    list.stations[1].goldPerHour = 15;
    scene->RunFrame(kFrame);
    coins->ChangeInGenerationRate(1, 4);
    EXPECT_EQ(coins->CoinRate, 60.0);
    // A change of rate writes "/H", whereas the label written at the start ends in "/Hr".
    EXPECT_EQ(coins->rateText->text, "60/H");
    EXPECT_EQ(EncryptedPrefs::GetInt("PassengerAtThisStation1"), 4);
}

TEST_F(CoinManagerTest, CoinsAndTheTimeAreSavedOnPauseAndReadBackAtTheNextStart) {
    Start();
    scene->RunFrame(kFrame);
    coins->IncreaseCoins(1234, false);
    coins->IncreaseCoins(-34, true);
    scene->Pause();
    // Storage keeps the full number, 1234 - 34, while the label after the reload shortens it to
    // "1.2K".
    EXPECT_EQ(EncryptedPrefs::GetString("AmountOfCoins"), "1200");
    EXPECT_EQ(brellow::StoredDate::Read(EncryptedPrefs::GetString("LastTime")), clock.NowUtcMicros());
    scene->Quit();
    scene.reset();

    Start();
    scene->RunFrame(kFrame);
    EXPECT_EQ(coins->CoinAmount, 1200.0);
    EXPECT_EQ(coins->coinText->text, "1.2K");
}

TEST_F(CoinManagerTest, ATamperedCoinAmountStartsAgainFromZero) {
    EncryptedPrefs::SetString("AmountOfCoins", "500");
    // Writes to the store directly, past the encrypted layer, so the value no longer fits the
    // check made for 500. The amount then counts as absent, and the start replaces it with zero.
    store.SetString("AmountOfCoins", "999999");  // a hand edit: the check fails
    Start();
    scene->RunFrame(kFrame);
    EXPECT_EQ(coins->CoinAmount, 0.0);
    EXPECT_EQ(EncryptedPrefs::GetString("AmountOfCoins"), "0");
}

}  // namespace
