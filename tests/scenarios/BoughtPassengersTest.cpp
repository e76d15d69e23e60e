// Passengers bought for the next run stay in the bus until that run ends
// (delivered, or lost with a failed run), also across a quit: the count on
// board is saved with the coins that paid for it, and comes back with the
// price of the next passenger.
#include "scenarios/RunSession.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using nlohmann::json;
using scenario_testing::kToMenu;
using scenario_testing::RunSession;

// A purse for several passengers, then a 1 s hold (buys at 0, 0.7 and 0.9 s), then a quit.
const std::string kBoughtThenQuit = kToMenu + "quit\nstore set AmountOfCoins string 1000\nstart\nwait 2.5\n"
                                              "hold MainMenu/AddPassenger 1\ndump\nquit\nstore get AmountOfCoins string\n";

TEST(BoughtPassengers, AQuitBeforeDrivingKeepsThemAtTheirPriceAndTheNextRunDeliversThem) {
    RunSession session(kBoughtThenQuit +
                       "start\nframes 1\ndump\nwait 2.5\ntext MainMenu/InBus\ntext MainMenu/PassengerPrice\n"
                       "press MainMenu/Play\ndrive perfect\nwait 1.5\npress GameOver/NoThanks\nwait 3\nquit\nstart\nframes 1\ndump\n");
    ASSERT_EQ(session.exitCode, 0) << session.err();
    ASSERT_EQ(session.output.size(), 6u);
    const json& bought = session.output[0];
    const int onBoard = bought["passengers"];
    ASSERT_EQ(onBoard, 4) << "three bought";
    EXPECT_EQ(std::stod(session.output[1]["value"].get<std::string>()), bought["coins"].get<double>()) << "paid and saved";

    const json& back = session.output[2];
    EXPECT_EQ(back["passengers"], onBoard);
    EXPECT_EQ(back["priceOfPassenger"], bought["priceOfPassenger"]);
    EXPECT_EQ(back["coins"], bought["coins"]) << "nothing refunded or charged again";
    EXPECT_EQ(session.output[3]["text"], "In Bus : " + std::to_string(onBoard));
    EXPECT_EQ(session.output[4]["text"], std::to_string(bought["priceOfPassenger"].get<int>()));

    const auto deliveries = session.Events("delivery");
    ASSERT_EQ(deliveries.size(), 1u);
    EXPECT_EQ(deliveries[0]["value"], onBoard);
    EXPECT_EQ(session.output[5]["passengers"], 1) << "delivered ones are not kept again";
    EXPECT_EQ(session.output[5]["passengersReached"], onBoard);
}

TEST(BoughtPassengers, WhatEndsThemAfterARestart) {
    struct Case {
        const char* name;
        const char* afterRestart;  // from the menu of the restarted game, which then quits
        int kept;                  // on board at the start after that
    };
    const Case cases[] = {
        {"a second restart", "", 4},
        {"a failed run", "ads none\npress MainMenu/Play\ndrive miss\nwait 4\n", 1},
        // Only a bus that has room for them takes them back: a bus with room for two keeps two.
        {"a bus with less room", "quit\nstore set PassengerTraveled0 int 28\nstart\nwait 2.5\n", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunSession session(kBoughtThenQuit + "start\nwait 2.5\n" + c.afterRestart + "quit\nstart\nframes 1\ndump\n");
        ASSERT_EQ(session.exitCode, 0) << session.err();
        ASSERT_EQ(session.output.size(), 3u);
        ASSERT_EQ(session.output[0]["passengers"], 4);
        const json& end = session.output[2];
        EXPECT_EQ(end["passengers"], c.kept);
        EXPECT_EQ(end["priceOfPassenger"], c.kept * session.output[0]["priceOfPassenger"].get<int>() / 4);
        EXPECT_TRUE(session.Events("delivery").empty());
    }
}

}  // namespace
