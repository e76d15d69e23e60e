/*
 * Checks that the multiplier pays extra coins in one-second steps while its timer runs down, and
 * that time away is settled on a resume or a cold start. A test creates a Device and then one or
 * more sessions on it; the device carries clock and saved values from one session to the next, so
 * shifting the clock between two sessions plays a cold start. The timer is begun by StartRewarding
 * or by values saved beforehand under "TimerRemain" and "LastLogin". Pay shows up in the purse, or
 * in the offline offer after a cold start.
 */
#include "EconomyRig.h"

#include "game/economy/TimeBaseMultiplierReward.h"

#include <gtest/gtest.h>

namespace {

using namespace economy_test;
using brellow::EncryptedPrefs;
using brellow::TimeBaseMultiplierReward;

constexpr engine::LocalDateTime kNoon{2026, 6, 10, 12, 0, 0, 0};

/// One start with a purse of a fixed rate and the multiplier wired to it.
/// Without `normalIncome` the purse sits on an inactive object: it never
/// starts, so it neither loads coins nor pays its own income, and its
/// balance is the multiplier's extra coins alone.
struct MultiplierSession : Session {
    // Begin comes after the wiring because the start already settles a saved timer and then needs
    // both the purse and the offer.
    MultiplierSession(Device& device, double rate, bool normalIncome = false) : Session(device) {
        {
            engine::Scene::BuildScope build(scene());
            coins = &Coins(rate);
            coins->gameObject().SetActive(normalIncome);
            multiplier = &Add<TimeBaseMultiplierReward>("Multiplier");
            multiplier->coinManager = coins;
            multiplier->popUpOffline = &offer;
        }
        Begin();
    }
    // The step is looked up by its text name, so this string has to follow the method's name if
    // that ever changes.
    [[nodiscard]] bool stepping() const { return multiplier->IsInvoking("DecreaseTimer"); }

    OfflineOffer offer;
    brellow::CoinManager* coins = nullptr;
    TimeBaseMultiplierReward* multiplier = nullptr;
};

// The rate is coins per hour and is cut to whole coins per second: 7200 / 3600 gives 2, 7199 gives
// 1 and 3000 gives 0. A multiplier can therefore run its full length and pay nothing.
TEST(TimeBaseMultiplierReward, PaysTheWholeCoinsPerSecondOfTheRateForEachSecondOfItsLength) {
    struct Case {
        double rate;
        double perSecond;
    };
    for (const Case c : {Case{7200, 2}, Case{3000, 0}, Case{3600, 1}, Case{7199, 1}}) {
        SCOPED_TRACE(c.rate);
        Device device(kNoon);
        MultiplierSession s(device, c.rate);
        s.multiplier->StartRewarding(50);
        // The length is given in minutes and the timer counts seconds: 50 * 60 = 3000.
        EXPECT_DOUBLE_EQ(s.multiplier->timer, 3000);
        // The first step runs at once, then one a second: 3000 steps end at 2999 s.
        s.Run(2998.75);
        EXPECT_DOUBLE_EQ(s.coins->CoinAmount, 2999 * c.perSecond);
        EXPECT_TRUE(s.stepping());
        // This brings the run to 2999.25 s, just past the last step. The quarter seconds keep the
        // checks away from the moments at which steps fall due.
        s.Run(0.5);
        EXPECT_DOUBLE_EQ(s.coins->CoinAmount, 3000 * c.perSecond);
        EXPECT_LE(s.multiplier->timer, 0);
        EXPECT_FALSE(s.stepping());
        // Ten more seconds show that the step has really stopped, not only that the timer has
        // reached zero.
        s.Run(10);
        EXPECT_DOUBLE_EQ(s.coins->CoinAmount, 3000 * c.perSecond);
    }
}

TEST(TimeBaseMultiplierReward, DoublesTheNormalIncome) {
    Device device(kNoon);
    MultiplierSession s(device, 7200, /*normalIncome=*/true);
    const double before = s.coins->CoinAmount;  // the income's first step ran at start
    s.multiplier->StartRewarding(50);
    s.Run(9.75);  // the multiplier's first step is at once: ten of its steps, nine of the income's
    // Both pay 2 coins a step at this rate, so the window holds 20 extra coins and 18 of normal
    // income, 38 in all.
    EXPECT_DOUBLE_EQ(s.coins->CoinAmount - before, 10 * 2 + 9 * 2);
}

TEST(TimeBaseMultiplierReward, ASecondMultiplierRunsTheSharedTimeOutTwiceAsFast) {
    Device device(kNoon);
    MultiplierSession s(device, 7200);
    s.multiplier->StartRewarding(50);
    s.Run(0.25);
    // The new length replaces the 2999 s still left, but the step already running stays and a
    // second one joins it.
    s.multiplier->StartRewarding(1);  // 60 s left, now taken by two steps a second
    s.Run(29.5);
    // By now the first step has run 29 more times and the second 30 times, which makes 59 of the
    // 60 seconds.
    EXPECT_GT(s.multiplier->timer, 0);
    s.Run(0.5);
    EXPECT_LE(s.multiplier->timer, 0);
    EXPECT_FALSE(s.stepping());
    // One step ran before the second start and 60 after it, each paying 2 coins: 122. The shared
    // timer limits the total, so two steps do not pay for more seconds than it holds.
    EXPECT_DOUBLE_EQ(s.coins->CoinAmount, (1 + 60) * 2.0);
}

// The time away is counted from the multiplier's start moment ("LastLogin").
TEST(TimeBaseMultiplierReward, SettlingCountsFromTheStartMoment) {
    struct Case {
        const char* what;
        std::int64_t startedAgo;
        bool pauseReward;
        double timerAfter;
        double extra;
        bool stepping;
    };
    // With 2 coins a second, 20 minutes are 1200 s: 3000 - 1200 leaves 1800 and pays 2400. Half a
    // second short of the end, 2999.5 s pay 5999. Time away is capped at the 3000 s left, hence
    // 6000 after nine hours, and a negative time away counts as zero.
    const Case cases[] = {
        {"20 minutes of 50, cold start", 20 * kMinute, false, 1800, 2400, true},
        {"20 minutes of 50, resume", 20 * kMinute, true, 1800, 2400, true},
        {"just short of the end", 3000 * kSecond - kSecond / 2, false, 0.5, 5999, true},
        {"exactly its length", 3000 * kSecond, false, 0, 6000, false},
        {"long past: the saved seconds only", 9 * kHour, false, 0, 6000, false},
        {"clock set before the start: nothing counted", -2 * kHour, true, 3000, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Device device(kNoon);
        MultiplierSession s(device, 7200);
        EncryptedPrefs::SetString("LastLogin", device.MomentText(-c.startedAgo));
        // The timer is set directly and not through StartRewarding, so no step is running
        // beforehand and stepping() shows only what the settling itself started. No frame runs
        // afterwards either, which keeps the expected values exact.
        s.multiplier->timer = 3000;
        s.multiplier->CalculateTimeTillLastLogin(c.pauseReward);
        EXPECT_DOUBLE_EQ(s.multiplier->timer, c.timerAfter);
        // The flag chooses where the pay goes: straight into the purse on a resume, into the
        // offline offer on a cold start.
        EXPECT_DOUBLE_EQ(c.pauseReward ? s.coins->CoinAmount : s.offer.offered, c.extra);
        EXPECT_DOUBLE_EQ(c.pauseReward ? s.offer.offered : s.coins->CoinAmount, 0);  // paid one way only
        EXPECT_EQ(s.stepping(), c.stepping);
    }
}

TEST(TimeBaseMultiplierReward, PauseAndResumeSettleFromTheStartSoPlayedTimeCountsAgain) {
    Device device(kNoon);
    MultiplierSession s(device, 7200);
    s.multiplier->StartRewarding(50);
    s.Run(599.75);  // 600 steps: 10 minutes of play
    ASSERT_DOUBLE_EQ(s.multiplier->timer, 2400);
    s.scene().Pause();
    EXPECT_EQ(EncryptedPrefs::GetInt("TimerRemain"), 2400);
    EXPECT_FALSE(s.stepping());
    const double before = s.coins->CoinAmount;
    device.clock.Shift(60 * kSecond + kSecond / 4);  // 11 minutes since the start
    s.scene().Resume();
    // The saved 2400 s lose the full 660 s since the start, not just the 60.25 s spent paused,
    // which leaves 1740. The same 660 s are paid at 2 coins each.
    EXPECT_DOUBLE_EQ(s.multiplier->timer, 1740);
    EXPECT_DOUBLE_EQ(s.coins->CoinAmount - before, 660 * 2);
    EXPECT_TRUE(s.stepping());
}

TEST(TimeBaseMultiplierReward, QuitSavesTheTimeLeftAndAColdStartOffersTheTimeAway) {
    Device device(kNoon);
    {
        // The inner block ends the first session before the second is created on the same device.
        MultiplierSession first(device, 7200);
        first.multiplier->StartRewarding(30);
        first.Run(99.75);  // 100 steps
        first.Quit();
    }
    EXPECT_EQ(EncryptedPrefs::GetInt("TimerRemain"), 1700);
    device.clock.Shift(600 * kSecond + kSecond / 4);  // 700 s since the start

    MultiplierSession second(device, 7200);
    // The 1800 s were down to 1700 at the quit. Counting 700 s from the start offers 1400 coins
    // and leaves 1000 s, of which the first step takes one at once.
    EXPECT_FLOAT_EQ(second.offer.offered, 1400);
    EXPECT_DOUBLE_EQ(second.coins->CoinAmount, 2);  // the resumed step's first second, at once
    EXPECT_DOUBLE_EQ(second.multiplier->timer, 999);
    EXPECT_TRUE(second.stepping());
}

TEST(TimeBaseMultiplierReward, RestartsNeverPayMoreThanTheMultipliersLength) {
    Device device(kNoon);
    double paid = 0;
    {
        MultiplierSession s(device, 7200);
        s.multiplier->StartRewarding(30);
        s.Run(300);
        s.scene().Pause();
        device.clock.Shift(5 * kMinute);
        s.scene().Resume();
        s.Run(200);
        paid += s.coins->CoinAmount;
    }
    for (int start = 0; start < 4; ++start) {
        device.clock.Shift(3 * kMinute);
        MultiplierSession s(device, 7200);
        s.Run(100);
        // The offer is added to the purse as if the player had collected it, so the sum is the
        // most these starts could pay.
        paid += s.coins->CoinAmount + s.offer.offered;
    }
    // Thirty minutes are 1800 s at 2 coins, so 3600 is the ceiling however often the game is
    // paused or started again.
    EXPECT_LE(paid, 1800 * 2.0);
    EXPECT_EQ(EncryptedPrefs::GetInt("TimerRemain"), 0);
}

TEST(TimeBaseMultiplierReward, ColdStartSettlesRealSecondsAcrossClockAndZoneChanges) {
    struct Case {
        const char* what;
        engine::LocalDateTime started;
        std::int64_t away;
        const char* zoneAtStart;
    };
    const Case cases[] = {
        // 01:50 CET to 03:20 CEST is half an hour, not the wall clock's ninety minutes.
        {"clocks go forward", {2026, 3, 29, 1, 50, 0, 0}, 30 * kMinute, "Europe/Berlin"},
        {"clocks go back", {2026, 10, 25, 2, 40, 0, 0}, 30 * kMinute, "Europe/Berlin"},
        {"flown to New York", {2026, 6, 10, 9, 0, 0, 0}, 30 * kMinute, "America/New_York"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Device device(c.started);
        EncryptedPrefs::SetInt("TimerRemain", 3000);
        EncryptedPrefs::SetString("LastLogin", device.MomentText(0));
        device.clock.Shift(c.away);
        // The zone changes after the date is saved and before the session starts, so the settling
        // reads the date under other local rules than those it was written with. Half an hour must
        // still count as 1800 s: 3600 coins offered and 1200 s left.
        TimeZone::Set(c.zoneAtStart);
        MultiplierSession s(device, 7200);
        EXPECT_FLOAT_EQ(s.offer.offered, 1800 * 2);
        EXPECT_DOUBLE_EQ(s.multiplier->timer, 1200 - 1);  // less the first step, at once
    }
}

TEST(TimeBaseMultiplierReward, ABadSaveEndsTheMultiplierWithoutPayAndStartUpGoesOn) {
    struct Case {
        const char* what;
        const char* tamperedKey;
    };
    for (const Case c : {Case{"start moment hand-edited", "LastLogin"}, Case{"time left hand-edited", "TimerRemain"}}) {
        SCOPED_TRACE(c.what);
        Device device(kNoon);
        EncryptedPrefs::SetInt("TimerRemain", 3000);
        EncryptedPrefs::SetString("LastLogin", device.MomentText(-20 * kMinute));
        // Writing to the store directly goes around EncryptedPrefs, as an edit of the save from
        // outside would. Left alone, this save would be 20 minutes into its 3000 s and would lead
        // to an offer.
        if (std::string(c.tamperedKey) == "LastLogin") device.store.SetString("LastLogin", "-8584000000000000000");
        else device.store.SetInt("TimerRemain", 999999);
        MultiplierSession s(device, 7200, /*normalIncome=*/true);
        EXPECT_EQ(s.offer.calls, 0);
        EXPECT_DOUBLE_EQ(s.multiplier->timer, 0);
        EXPECT_FALSE(s.stepping());
        EXPECT_TRUE(s.coins->IsInvoking("IncreaseCoinPerSecond"));  // the rest of the start-up ran
        s.Quit();
        // The quit writes a zero, so the next start finds no time left to settle.
        EXPECT_EQ(EncryptedPrefs::GetInt("TimerRemain"), 0);
    }
}

}  // namespace
