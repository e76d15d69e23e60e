// Guards the economy against a data edit that breaks it: the cheap
// invariants of the shipped data, and a few days of every standard profile
// played by the balancing bot without a stalled session.
#include "balance/EconomyTargets.h"
#include "balance/PlayerBot.h"
#include "balance/TimelineCodec.h"

#include "game/driving/DrivingData.h"
#include "game/economy/EconomyData.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using brellow::data::DataErrors;
using brellow::data::DataFile;

const std::string kData = BRELLOW_ASSET_DIR "/data";

TEST(EconomyGuard, CapacityStepsEndAtTheCeilingAndTheSeatsReachLevelEight) {
    DataErrors errors;
    const DataFile buses(kData, "buses.json", errors);
    const DataFile road(kData, "road.json", errors);
    const brellow::DrivingData driving = brellow::LoadDrivingData(buses.root(), road.root());
    ASSERT_TRUE(errors.empty()) << errors.Report();
    long long seats = 0;
    for (const brellow::BusModelData& bus : driving.buses) {
        const brellow::Vehicles& v = bus.figures;
        EXPECT_EQ((v.maxPassengerLimit - v.passengerLimit) % v.passengerUpgradeRate, 0) << ToString(bus.type);
        seats += v.maxPassengerLimit;
    }
    // Every level up to the one the seats allow can be reached, and that is level 8 at least.
    EXPECT_GE(balance::LevelForSeats(seats), 8) << seats << " seats";
    EXPECT_GE(seats, balance::PassengersToLeave(7));
}

TEST(EconomyGuard, TheDailyRewardsTwoKindsOfStepWeighTheSame) {
    DataErrors errors;
    const DataFile file(kData, "economy.json", errors);
    const brellow::EconomyData economy = brellow::LoadEconomyData(file.root());
    ASSERT_TRUE(errors.empty()) << errors.Report();
    double coinHours = 0, doubleHours = 0;
    for (const int h : economy.dailyAmounts.coinHours) coinHours += h / 4.0;
    for (const int m : economy.dailyAmounts.multiplierMinutes) doubleHours += m / 60.0 / 3.0;
    // Hours of income, on average a step: within a factor of three of each other.
    EXPECT_LE(coinHours, 3 * doubleHours);
    EXPECT_LE(doubleHours, 3 * coinHours);
    for (std::size_t bus = 1; bus < economy.shopPrices.size(); ++bus) EXPECT_GT(economy.shopPrices[bus], economy.shopPrices[bus - 1]);
}

TEST(EconomyGuard, NoStandardProfileStallsInItsFirstThreeDays) {
    DataErrors errors;
    const auto profiles = balance::LoadProfilesFile(BRELLOW_ASSET_DIR "/balance/profiles.json", errors);
    ASSERT_TRUE(errors.empty()) << errors.Report();
    ASSERT_FALSE(profiles.empty());
    for (const balance::Profile& profile : profiles) {
        SCOPED_TRACE(profile.name);
        balance::PlayerBot bot(profile, {kData, 1, 3});
        std::string error;
        ASSERT_TRUE(bot.Play(error)) << error;
        const balance::Timeline& played = bot.timeline();
        const balance::StallFigures stalls = balance::Stalls(played, 3);
        EXPECT_EQ(stalls.sessions, static_cast<int>(3 * profile.sessions.size()));
        EXPECT_EQ(stalls.stalled, 0) << "on day " << stalls.worstDay;
        EXPECT_EQ(played.ignoredPresses, 0);
        EXPECT_NE(balance::FindMilestone(played, "first upgrade"), nullptr);
        EXPECT_NE(balance::FindMilestone(played, "Bus02"), nullptr);

        // What a child process sends back is the timeline itself.
        const auto decoded = balance::DecodeTimeline(balance::EncodeTimeline(played));
        ASSERT_TRUE(decoded.has_value());
        EXPECT_EQ(balance::EncodeTimeline(*decoded), balance::EncodeTimeline(played));
        EXPECT_EQ(decoded->milestones.size(), played.milestones.size());
        EXPECT_FALSE(balance::DecodeTimeline(balance::EncodeTimeline(played).substr(1)).has_value());
    }
}

}  // namespace
