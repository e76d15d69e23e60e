// Every bus with every tap policy: perfect, early and late runs complete, a
// miss fails; each run goes through all the bus's gears with the rating its
// taps deserve and ends back on the main menu with the run state cleared.
#include "scenarios/RunSession.h"

#include "game/driving/TypeOfVehicle.h"

#include <gtest/gtest.h>

namespace {

using scenario_testing::kToMenu;
using scenario_testing::RunSession;

// The name serves both as the argument of the drive command and as the label in failure traces;
// completes picks the way back to the menu and the expected outcome.
struct Policy {
    const char* name;
    bool completes;
};
// The order matters: the runs are played in it within one session, and the test matches dumps and
// runs to policies by index.
constexpr Policy kPolicies[] = {{"perfect", true}, {"early", true}, {"late", true}, {"miss", false}};

std::string PlayEveryPolicy(int bus) {
    // The game is quit before the store is changed and started again afterwards, so that it comes
    // up with this bus already selected.
    std::string script = "quit\nstore set ItemNumber" + std::to_string(bus) + " int 1\nstore set SelectedItem int " +
                         std::to_string(bus) + "\nstart\nads none\n" + kToMenu;
    for (const Policy& p : kPolicies) {
        script += std::string("press MainMenu/Play\ndrive ") + p.name + "\n";
        // A miss gets 3.5 s instead of 1.5 to reach the game over, and leaves by Home with no
        // revive press on the way.
        script += p.completes ? "wait 1.5\npress GameOver/NoThanks\n" : "wait 3.5\npress GameOver/Home\n";
        script += "wait 2\ndump\n";
    }
    return script;
}

TEST(RunBuses, EveryBusCompletesWithTimelyTapsAndFailsWithoutThem) {
    for (int bus = 0; bus < brellow::kVehicleCount; ++bus) {
        SCOPED_TRACE("bus " + std::to_string(bus));
        RunSession session(PlayEveryPolicy(bus));
        session.Close();
        ASSERT_EQ(session.exitCode, 0) << session.err();
        ASSERT_EQ(session.output.size(), std::size(kPolicies));

        // Split the trace into runs at each press of play.
        std::vector<std::vector<nlohmann::json>> runs;
        // The click on Play opens a new run and is its first event. Events before the first click
        // are dropped, and those of the way back to the menu stay with the run just ended.
        for (const auto& e : session.trace) {
            if (e["kind"] == "click" && e["name"] == "Play") runs.emplace_back();
            if (!runs.empty()) runs.back().push_back(e);
        }
        ASSERT_EQ(runs.size(), std::size(kPolicies));
        for (std::size_t r = 0; r < runs.size(); ++r) {
            const Policy& policy = kPolicies[r];
            SCOPED_TRACE(policy.name);
            const auto& state = session.output[r];
            EXPECT_EQ(state["busNumber"], bus);
            EXPECT_EQ(state["screen"], "MainMenu");
            EXPECT_EQ(state["currentGear"], 0);
            EXPECT_EQ(state["vehicleCurrentSpeed"], 0);
            EXPECT_EQ(state["score"], 0);
            EXPECT_EQ(state["stationCross"], 0);
            // Unlike the values above, this one is not reset on the menu, so it can tell how many
            // gears the run should have gone through.
            const int gears = state["numberOfGears"];

            std::vector<int> gearsEngaged;
            std::vector<nlohmann::json> taps;
            std::string outcome;
            int deliveries = 0;
            for (const auto& e : runs[r]) {
                if (e["kind"] == "gear") gearsEngaged.push_back(e["value"]);
                if (e["kind"] == "tap") taps.push_back(e);
                // Names are joined, so a run that ended twice would give "completecomplete" and
                // fail the comparison below.
                if (e["kind"] == "run") outcome += e["name"].get<std::string>();
                if (e["kind"] == "delivery") ++deliveries;
            }
            EXPECT_EQ(outcome, policy.completes ? "complete" : "failed");
            EXPECT_EQ(deliveries, policy.completes ? 1 : 0);
            if (!policy.completes) {
                EXPECT_EQ(gearsEngaged, std::vector<int>{1});
                EXPECT_TRUE(taps.empty());
                continue;
            }
            std::vector<int> all;
            for (int g = 1; g <= gears; ++g) all.push_back(g);
            EXPECT_EQ(gearsEngaged, all) << "every gear once, in order";
            // First gear engages without a tap: a bus with 5 gears shows gears 1 to 5 but 4 taps.
            ASSERT_EQ(static_cast<int>(taps.size()), gears - 1);
            for (const auto& tap : taps) {
                const double rating = tap["value"];
                // A rating of 100 is the edge of the red zone: 97 passes as perfect, 103 as late
                // and 80 as early, whose picture is not checked. The string_view makes this
                // compare the text and not two pointers.
                if (std::string_view(policy.name) == "perfect") {
                    EXPECT_GT(rating, 95.0);  // the last frame before the red zone: the best band
                    EXPECT_LE(rating, 100.0);
                    EXPECT_EQ(tap["name"], "3");
                } else if (std::string_view(policy.name) == "late") {
                    EXPECT_GT(rating, 100.0);  // in the red zone: no bonus picture
                    EXPECT_EQ(tap["name"], "0");
                } else {
                    EXPECT_LT(rating, 85.0) << "as soon as the window opens";
                }
            }
        }
    }
}

}  // namespace
