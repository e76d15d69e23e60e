// The reward the game-over screen offers is the player's until they answer
// it: a game that ends first (quit, a kill, a pause the phone never comes
// back from) pays the single reward once at the next start; an answer pays
// what it says and leaves nothing to pay at the next start.
#include "scenarios/RunSession.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using nlohmann::json;
using scenario_testing::kToMenu;
using scenario_testing::RunSession;

// Two restarts, each read as: the purse the store held at the quit, then the purse after the start.
const std::string kTwoRestarts =
    "quit\nstore get AmountOfCoins string\nstart\nframes 1\ndump\n"
    "quit\nstore get AmountOfCoins string\nstart\nframes 1\ndump\n";

double StoredCoins(const json& line) { return std::stod(line["value"].get<std::string>()); }

// The coins granted (not idle income) in a session from a frame on.
double Granted(const RunSession& session, int sessionNumber, long long fromFrame = 0) {
    double sum = 0;
    for (const json& e : session.Events("coins", "grant")) {
        if (e["session"] == sessionNumber && e["frame"].get<long long>() >= fromFrame) sum += e["value"].get<double>();
    }
    return sum;
}

TEST(RunRewardOffer, AGameEndedBeforeTheAnswerPaysTheSingleRewardOnceAtTheNextStart) {
    struct Case {
        const char* name;
        const char* answer;  // from the game-over screen on; the game then quits
        int paidOnAnswer;    // times the reward
        int paidAtStart;
    };
    const Case cases[] = {
        {"quit at the offer", "", 0, 1},
        {"quit while paused", "pause\n", 0, 1},
        {"quit while the double video plays", "ads ready finish 30\npress GameOver/DoubleIt\nwait 1\n", 0, 1},
        {"declined after a pause", "pause\nwait 60\nresume\npress GameOver/NoThanks\nwait 3\n", 1, 0},
        {"declined", "press GameOver/NoThanks\nwait 3\n", 1, 0},
        {"double watched", "press GameOver/DoubleIt\nwait 3\n", 2, 0},
        {"double skipped", "ads ready skip\npress GameOver/DoubleIt\nwait 3\n", 1, 0},
        {"home", "press GameOver/Home\nwait 3\n", 0, 0},
        {"retry", "press GameOver/Retry\nwait 3\n", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunSession session(kToMenu + "ads ready finish\npress MainMenu/Play\ndrive perfect\nwait 1.5\ndump\n" + c.answer +
                           kTwoRestarts);
        ASSERT_EQ(session.exitCode, 0) << session.err();
        ASSERT_EQ(session.output.size(), 5u);
        const json& offer = session.output[0];
        ASSERT_EQ(offer["screen"], "GameOver");
        const int reward = offer["rewardAmount"];
        ASSERT_GT(reward, 0);
        EXPECT_EQ(Granted(session, 1, offer["frame"]), c.paidOnAnswer * reward);

        EXPECT_EQ(session.output[2]["coins"].get<double>() - StoredCoins(session.output[1]), c.paidAtStart * reward);
        EXPECT_EQ(Granted(session, 2), c.paidAtStart * reward);
        EXPECT_EQ(session.output[4]["coins"].get<double>(), StoredCoins(session.output[3])) << "paid twice";
        EXPECT_EQ(Granted(session, 3), 0);
    }
}

TEST(RunRewardOffer, AFailedRunOffersNothingToPayLater) {
    RunSession session(kToMenu + "ads none\npress MainMenu/Play\ndrive miss\nwait 4\ndump\n" + kTwoRestarts);
    ASSERT_EQ(session.exitCode, 0) << session.err();
    ASSERT_EQ(session.output.size(), 5u);
    ASSERT_EQ(session.output[0]["screen"], "GameOver");
    ASSERT_GT(session.output[0]["rewardAmount"].get<int>(), 0) << "worked out, never offered";
    EXPECT_EQ(session.output[2]["coins"].get<double>(), StoredCoins(session.output[1]));
    EXPECT_EQ(Granted(session, 2), 0);
}

}  // namespace
