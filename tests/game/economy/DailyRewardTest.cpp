/*
 * Checks the daily reward cycle against a simulated wall clock: which step a start grants, how
 * local midnights and the seven-day window decide it, and what the saved keys hold afterwards. A
 * test creates a Device, may save an earlier state on it, then starts a DailySession, whose first
 * frame lets the reward decide and whose Settle waits out the delay before the grant. Store and
 * clock belong to the Device, so a second session on it sees what the first one saved. Any state
 * has to be saved before the session starts, since the decision falls in that first frame.
 */
#include "EconomyRig.h"

#include "game/economy/DailyReward.h"
#include "game/economy/TimeBaseMultiplierReward.h"

#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace economy_test;
using brellow::DailyReward;
using brellow::EncryptedPrefs;

// Counts how often the reward popup opens. An opening alone does not prove a grant, because a step
// number outside the cycle opens it too; the balance and the saved step do.
struct RewardView final : brellow::DailyRewardView {
    void ShowPopUpWithoutTimer() override { ++shown; }
    int shown = 0;
};

/// One start with the daily reward, the multiplier and a purse of a fixed
/// rate that pays no income of its own (its object is inactive), so the
/// balance is what the reward granted.
struct DailySession : Session {
    // Everything is created and wired first, and Begin comes last because the components start in
    // its frame. At the default rate of 1200 the coin steps of 2, 5, 10 and 15 hours pay 2400,
    // 6000, 12000 and 18000.
    explicit DailySession(Device& device, double rate = 1200) : Session(device) {
        {
            engine::Scene::BuildScope build(scene());
            coins = &Coins(rate);
            coins->gameObject().SetActive(false);
            multiplier = &Add<brellow::TimeBaseMultiplierReward>("Multiplier");
            multiplier->coinManager = coins;
            multiplier->popUpOffline = &offer;
            reward = &Add<DailyReward>("DailyReward");
            reward->coinManager = coins;
            reward->timeBaseMultiplier = multiplier;
            reward->dailyRewardPopUp = &view;
            reward->dailyRewardImg = &Add<engine::Image>("RewardImage");
            reward->coinRewardImg = "coinReward";
            reward->multiplierRewardImg = "multiplierReward";
            // The cycle's amounts as the game first shipped them; the tests follow them, not the data.
            reward->amounts = {{2, 5, 10, 15}, {30, 50, 80}, 100};
            reward->rewardShortTextField = &Add<engine::Text>("ShortText");
            reward->rewardLongTextField = &Add<engine::Text>("LongText");
            reward->timer = &Add<engine::Text>("Timer");
        }
        Begin();
    }
    /// Lets a grant that fell due at start arrive (it comes 1 s later).
    void Settle() { Run(1.25); }

    [[nodiscard]] const std::string& shortText() const { return reward->rewardShortTextField->text; }
    [[nodiscard]] const std::string& longText() const { return reward->rewardLongTextField->text; }
    [[nodiscard]] const std::string& picture() const { return reward->dailyRewardImg->sprite; }

    RewardView view;
    OfflineOffer offer;
    brellow::CoinManager* coins = nullptr;
    brellow::TimeBaseMultiplierReward* multiplier = nullptr;
    DailyReward* reward = nullptr;
};

/// The saved reward state: the next step, the window's first day and the last
/// rewarded day, as days before today.
void SaveState(const Device& device, int rewardNumber, int windowBeganDaysAgo, int lastRewardDaysAgo) {
    // Written through EncryptedPrefs, so the values read back as the game's own. Both days are
    // counted back from the device clock's present date, so the clock must already stand on the
    // intended day.
    EncryptedPrefs::SetInt("RewardNumber", rewardNumber);
    EncryptedPrefs::SetString("RewardDate", device.DayText(windowBeganDaysAgo));
    EncryptedPrefs::SetString("LastLoginDay", device.DayText(lastRewardDaysAgo));
}

TEST(DailyReward, FirstStartGivesTheGiftOneSecondLater) {
    Device device({2026, 6, 10, 9, 30, 0, 0});
    DailySession s(device);
    // Three frames of 0.25 s stay short of the one-second delay; the two after them reach 1.25 s
    // and pass it.
    s.Run(0.75);
    EXPECT_EQ(s.view.shown, 0);
    EXPECT_DOUBLE_EQ(s.coins->CoinAmount, 0);
    s.Run(0.5);
    EXPECT_EQ(s.view.shown, 1);
    EXPECT_EQ(s.picture(), "coinReward");
    EXPECT_EQ(s.shortText(), "Coin  Reward");
    EXPECT_EQ(s.longText(), "100  Free  Coins");
    EXPECT_DOUBLE_EQ(s.coins->CoinAmount, 100);
    // The gift takes the place of step 1, so the cycle goes on with step 2, and today becomes the
    // window's first day.
    EXPECT_EQ(EncryptedPrefs::GetInt("RewardNumber"), 2);
    EXPECT_EQ(EncryptedPrefs::GetString("RewardDate"), device.DayText(0));
    EXPECT_EQ(EncryptedPrefs::GetString("LastLoginDay"), device.DayText(0));
}

// One start a day from the first start on, through the clocks going forward
// on 29 March, past the seven-day window; each day's second start gets nothing.
TEST(DailyReward, OneRewardPerCalendarDayThroughTheCycleAndItsRestart) {
    struct Day {
        engine::LocalDateTime start;
        const char* shortText;
        const char* longText;
        double coins;
        int multiplierMinutes;
        int next;
    };
    // The coins are each session's own grant, not a running total. The window opens on 25 March
    // and is over once 1 April has begun, so that day's start returns to step 1, which now pays 2
    // hours at 1200 = 2400 instead of the first start's fixed 100.
    const Day days[] = {
        {{2026, 3, 25, 9, 0, 0, 0}, "Coin  Reward", "100  Free  Coins", 100, 0, 2},
        {{2026, 3, 26, 23, 59, 0, 0}, "Multiplier  Reward", "2X Multiplier for 30 Minutes", 0, 30, 3},
        {{2026, 3, 27, 0, 0, 1, 0}, "Coin  Reward", "6000  Coins", 6000, 0, 4},
        {{2026, 3, 28, 12, 0, 0, 0}, "Multiplier  Reward", "2X Multiplier for 50 Minutes", 0, 50, 5},
        {{2026, 3, 29, 12, 0, 0, 0}, "Coin  Reward", "12000  Coins", 12000, 0, 6},
        {{2026, 3, 30, 0, 0, 1, 0}, "Multiplier  Reward", "2X Multiplier for 80 Minutes", 0, 80, 7},  // 23 real hours on
        {{2026, 3, 31, 18, 0, 0, 0}, "Coin  Reward", "18000  Coins", 18000, 0, 1},
        {{2026, 4, 1, 9, 0, 0, 0}, "Coin  Reward", "2400  Coins", 2400, 0, 2},  // the window has passed: step 1
        {{2026, 4, 2, 9, 0, 0, 0}, "Multiplier  Reward", "2X Multiplier for 30 Minutes", 0, 30, 3},
    };
    Device device(days[0].start);
    for (const Day& day : days) {
        SCOPED_TRACE(std::to_string(day.start.month) + "-" + std::to_string(day.start.day));
        device.clock.Set(day.start);
        {
            // The inner scope ends this session before the next begins, so the second start knows
            // of the grant only through the prefs.
            DailySession s(device);
            s.Settle();
            EXPECT_EQ(s.view.shown, 1);
            EXPECT_EQ(s.shortText(), day.shortText);
            EXPECT_EQ(s.longText(), day.longText);
            EXPECT_EQ(s.picture(), day.multiplierMinutes ? "multiplierReward" : "coinReward");
            EXPECT_DOUBLE_EQ(s.coins->CoinAmount, day.coins);
            if (day.multiplierMinutes) {
                EXPECT_NEAR(s.multiplier->timer, day.multiplierMinutes * 60.0, 1.0);
            }
            EXPECT_EQ(EncryptedPrefs::GetInt("RewardNumber"), day.next);
        }
        // Twenty seconds keep the second start on the same date even in the tightest row: 23:59:00
        // plus 1.25 s of frames plus 20 s is 23:59:21.25.
        device.clock.Shift(20 * kSecond);
        DailySession again(device);
        again.Settle();
        EXPECT_EQ(again.view.shown, 0);
        EXPECT_DOUBLE_EQ(again.coins->CoinAmount, 0);
        EXPECT_EQ(EncryptedPrefs::GetInt("RewardNumber"), day.next);
    }
}

TEST(DailyReward, MissedDaysKeepTheCycleWhileTheWindowIsOpen) {
    Device device({2026, 6, 10, 9, 0, 0, 0});
    // Step 4 is due, the window began on 6 June and the last reward came on 7 June. The days
    // without a start, 8 and 9 June, do not advance the step, so 10 June pays step 4.
    SaveState(device, 4, 4, 3);
    DailySession s(device);
    s.Settle();
    EXPECT_EQ(s.longText(), "2X Multiplier for 50 Minutes");
    EXPECT_EQ(EncryptedPrefs::GetInt("RewardNumber"), 5);
    EXPECT_EQ(EncryptedPrefs::GetString("LastLoginDay"), device.DayText(0));
}

TEST(DailyReward, APassedWindowRestartsAtStepOneAndCountsTodayAsRewarded) {
    Device device({2026, 6, 10, 9, 0, 0, 0});
    // The window began on 2 June and was over once 9 June had begun, so the saved step 5 is
    // dropped and step 1 pays 2 x 1200 = 2400.
    SaveState(device, 5, 8, 5);
    {
        DailySession s(device);
        s.Settle();
        EXPECT_EQ(s.longText(), "2400  Coins");
        EXPECT_EQ(EncryptedPrefs::GetInt("RewardNumber"), 2);
        EXPECT_EQ(EncryptedPrefs::GetString("RewardDate"), device.DayText(0));
        EXPECT_EQ(EncryptedPrefs::GetString("LastLoginDay"), device.DayText(0));
    }
    // Still the same day, about noon. The restart has to store today as the last rewarded day too,
    // not just as the window's first day, or this start would pay step 2.
    device.clock.Shift(3 * kHour);
    DailySession again(device);
    again.Settle();
    EXPECT_EQ(again.view.shown, 0);
    EXPECT_EQ(EncryptedPrefs::GetInt("RewardNumber"), 2);
}

// With step 3 due next: when does a start grant it, restart the cycle, or grant nothing?
TEST(DailyReward, DayBoundariesFollowLocalMidnights) {
    enum Outcome { Nothing, Step3, Restart };
    struct Case {
        const char* what;
        engine::LocalDateTime rewardDay;  // the last reward's day
        int windowBegan;                  // days before it
        engine::LocalDateTime now;
        Outcome outcome;
    };
    // Both limits are passed only by a later instant: after a reward on 10 June, 00:00:00 on the
    // 11th gives nothing and a millisecond later step 3 is due; a window from 8 June still holds
    // at 00:00:00 on the 15th. The clock-change days rule out counting 24 hours: 23:30 on 25
    // October is 24.5 hours after that day's midnight, yet no new day.
    const Case cases[] = {
        {"last instant of the day", {2026, 6, 10}, 2, {2026, 6, 10, 23, 59, 59, 999999}, Nothing},
        {"midnight itself", {2026, 6, 10}, 2, {2026, 6, 11, 0, 0, 0, 0}, Nothing},
        {"just after midnight", {2026, 6, 10}, 2, {2026, 6, 11, 0, 0, 0, 1000}, Step3},
        {"after the 23-hour day", {2026, 3, 29}, 2, {2026, 3, 30, 0, 0, 1, 0}, Step3},
        {"late on the 25-hour day", {2026, 10, 25}, 2, {2026, 10, 25, 23, 30, 0, 0}, Nothing},
        {"the window's last instant", {2026, 6, 12}, 4, {2026, 6, 15, 0, 0, 0, 0}, Step3},
        {"a second later", {2026, 6, 12}, 4, {2026, 6, 15, 0, 0, 1, 0}, Restart},
        {"clock set back before the last reward", {2026, 6, 10}, 2, {2026, 6, 7, 12, 0, 0, 0}, Nothing},
        {"clock set back before the window", {2026, 6, 10}, 2, {2026, 5, 1, 12, 0, 0, 0}, Nothing},
        {"clock set a month ahead", {2026, 6, 10}, 2, {2026, 7, 10, 12, 0, 0, 0}, Restart},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Device device(c.rewardDay);
        // Saved while the clock still stands on the reward day, because the dates are counted back
        // from it; only then does the clock move to the moment under test.
        SaveState(device, 3, c.windowBegan, 0);
        device.clock.Set(c.now);
        DailySession s(device);
        s.Settle();
        EXPECT_EQ(s.view.shown, c.outcome == Nothing ? 0 : 1);
        EXPECT_DOUBLE_EQ(s.coins->CoinAmount, c.outcome == Step3 ? 6000 : c.outcome == Restart ? 2400 : 0);
        EXPECT_EQ(EncryptedPrefs::GetInt("RewardNumber"), c.outcome == Step3 ? 4 : c.outcome == Restart ? 2 : 3);
    }
}

TEST(DailyReward, TheDayOfAnotherTimeZoneStaysTheDayItWas) {
    struct Case {
        const char* what;
        const char* zone;
        engine::LocalDateTime now;  // in the new zone
        bool due;
    };
    const Case cases[] = {
        // Rewarded on 10 June in Berlin, 08:00 there; Berlin's midnight is 18:00 in New York.
        {"west, same day", "America/New_York", {2026, 6, 10, 18, 0, 1, 0}, false},
        {"west, next day", "America/New_York", {2026, 6, 11, 0, 0, 1, 0}, true},
        {"east, next day", "Asia/Tokyo", {2026, 6, 11, 9, 0, 0, 0}, true},
        {"east, same day", "Asia/Tokyo", {2026, 6, 10, 23, 0, 0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Device device({2026, 6, 10, 8, 0, 0, 0});
        SaveState(device, 3, 1, 0);
        // The zone changes after the state was written under Berlin time and before the clock is
        // set, so that the new time is read in the new zone. The Device's own TimeZone member
        // still restores the earlier TZ at the end.
        TimeZone::Set(c.zone);
        device.clock.Set(c.now);
        DailySession s(device);
        s.Settle();
        EXPECT_EQ(s.view.shown, c.due ? 1 : 0);
    }
}

TEST(DailyReward, AHandEditedKeyReadsAsItsDefaultAlone) {
    struct Case {
        const char* what;
        const char* key;
        int lastRewardDaysAgo;
        int shown;
        double coins;
        int next;
    };
    // The undamaged state has step 3 next in a window begun two days ago. The last row says
    // rewarded today, so only the lost day can make a reward due; the third shows that losing the
    // window does not pay twice in one day.
    const Case cases[] = {
        {"step number: never rewarded, the gift", "RewardNumber", 1, 1, 100, 2},
        {"window's first day: the cycle restarts", "RewardDate", 1, 1, 2400, 2},
        {"window's first day, today already rewarded", "RewardDate", 0, 0, 0, 3},
        {"last rewarded day: due", "LastLoginDay", 0, 1, 6000, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Device device({2026, 6, 10, 9, 0, 0, 0});
        SaveState(device, 3, 2, c.lastRewardDaysAgo);
        // Writing straight to the store bypasses EncryptedPrefs. 7 is itself a step of the cycle,
        // worth 18000 coins, so a grant of 100 shows that the plain value was not used.
        if (std::string(c.key) == "RewardNumber") device.store.SetInt(c.key, 7);
        else device.store.SetString(c.key, "-8585000000000000000");
        DailySession s(device);
        s.Settle();
        EXPECT_EQ(s.view.shown, c.shown);
        EXPECT_DOUBLE_EQ(s.coins->CoinAmount, c.coins);
        EXPECT_EQ(EncryptedPrefs::GetInt("RewardNumber"), c.next);
    }
}

TEST(DailyReward, AStepNumberOutsideTheCycleOpensThePopupAndGrantsNothing) {
    Device device({2026, 6, 10, 9, 0, 0, 0});
    // The last reward was yesterday and the window is open, so only the step number stands in the
    // way of a grant; it also stays at 9 afterwards.
    SaveState(device, 9, 2, 1);
    DailySession s(device);
    s.Settle();
    EXPECT_EQ(s.view.shown, 1);
    EXPECT_DOUBLE_EQ(s.coins->CoinAmount, 0);
    EXPECT_DOUBLE_EQ(s.multiplier->timer, 0);
    EXPECT_EQ(EncryptedPrefs::GetInt("RewardNumber"), 9);
}

TEST(DailyReward, CountdownToMidnightRunsEveryFrameWithoutAllocating) {
    Device device({2026, 6, 10, 18, 20, 5, 0});
    // Today is already rewarded, so StartTimer shows the countdown instead of granting.
    SaveState(device, 3, 1, 0);
    DailySession s(device);
    s.reward->StartTimer();
    // The text counts whole seconds to just short of midnight: at 18:20:05 exactly 5:39:55 remain,
    // shown as 05 : 39 : 54. StartTimer sets it at once, before a frame runs.
    EXPECT_EQ(s.reward->timer->text, "05 : 39 : 54");
    {
        // The counter lives for the running frames alone, so the set-up and the first text are not
        // counted.
        testing_support::AllocationCounter allocations;
        s.Run(3);
        EXPECT_EQ(allocations.Count(), 0u);
    }
    EXPECT_EQ(s.reward->timer->text, "05 : 39 : 51");
    s.reward->StopTimer();
    s.Run(2);
    EXPECT_EQ(s.reward->timer->text, "05 : 39 : 51");
    EXPECT_EQ(s.view.shown, 0);
}

TEST(DailyReward, OpeningThePopupPastMidnightGrantsTheNewDaysReward) {
    Device device({2026, 6, 10, 23, 59, 50, 0});
    // Step 3 is due at start and granted before midnight, so the second grant can only come from
    // opening the popup on the new day.
    SaveState(device, 3, 2, 1);
    DailySession s(device);
    s.Settle();
    ASSERT_EQ(EncryptedPrefs::GetInt("RewardNumber"), 4);

    s.Run(3.75);  // 23:59:55
    s.reward->StartTimer();
    EXPECT_EQ(s.reward->timer->text, "00 : 00 : 04");
    s.reward->StopTimer();

    s.Run(15);  // 00:00:10 the next day, the game still open
    // With a reward due, StartTimer leaves the countdown off and has step 4 granted, which arrives
    // within the 1.25 s of Settle.
    s.reward->StartTimer();
    EXPECT_FALSE(s.reward->IsTaskRunning(s.reward->timerRoutine));
    s.Settle();
    EXPECT_EQ(s.view.shown, 2);
    EXPECT_EQ(s.longText(), "2X Multiplier for 50 Minutes");
    EXPECT_EQ(EncryptedPrefs::GetInt("RewardNumber"), 5);

    s.reward->StartTimer();  // now today's reward is given: the countdown
    // The clock stands at 00:00:11.25, so 23:59:48.75 remain and the fraction is dropped.
    EXPECT_EQ(s.reward->timer->text, "23 : 59 : 48");
}

}  // namespace
