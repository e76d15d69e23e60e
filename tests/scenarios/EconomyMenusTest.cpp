// Between runs, played through brellow-sim: upgrades and the bus shop with
// exact and short balances, the back button in each situation of the menu,
// settings across a restart, and the reminder the game leaves when it quits.
#include "scenarios/SimHarness.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using nlohmann::json;
using scenario_testing::RunSim;
using scenario_testing::SimResult;
using scenario_testing::TempDir;

std::vector<json> Dumps(const SimResult& result) {
    std::vector<json> dumps;
    for (const json& line : result.lines) {
        if (line.contains("screen")) dumps.push_back(line);
    }
    return dumps;
}

bool Shows(const json& dump, const std::string& popup) {
    for (const json& name : dump["popups"]) {
        if (name == popup) return true;
    }
    return false;
}

json Data(const char* file) { return json::parse(std::ifstream(std::string(BRELLOW_ASSET_DIR) + "/data/" + file)); }

// A second start on the first day (no reward due, no offline earnings at a
// rate of 0) with `coins` in the purse once the lone coin a rate of 0 pays
// after 1 s has come; the buttons unlock after 2 s.
std::string SecondStartWith(long long coins) {
    return "wait 2.5\npress PopUpDailyReward/Close\nwait 0.5\nquit\nstore set AmountOfCoins string " + std::to_string(coins - 1) +
           "\nstart\nwait 2.5\n";
}

TEST(EconomyMenus, UpgradesAndBusesBuyWithTheExactPriceAndNotWithOneCoinLess) {
    const json buses = Data("buses.json")["buses"];
    const long long transmission = buses[0]["transmissionUpgradePrice"], passengerStep = buses[0]["busPassengerUpgradePrice"];
    const long long secondBus = Data("economy.json")["shop"][1]["price"];
    struct Case {
        const char* what;
        std::string buy;
        long long price;
    };
    const Case cases[] = {
        {"transmission", "press MainMenu/TransmissionUpgrade\n", transmission},
        {"passenger limit", "press MainMenu/PassengerUpgrade\n", passengerStep},
        {"second bus", "press MainMenu/BusShop\nwait 0.5\npress PopUpBusShop/Bus02\nwait 0.5\n", secondBus},
    };
    for (const Case& c : cases) {
        for (const bool exact : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (exact ? " exact" : " short"));
            const long long balance = exact ? c.price : c.price - 1;
            const SimResult result = RunSim(SecondStartWith(balance) + c.buy + "dump\nquit\nstart\nframes 1\ndump\n");
            ASSERT_EQ(result.exitCode, 0) << result.err;
            const auto dumps = Dumps(result);
            ASSERT_EQ(dumps.size(), 2u);
            const json& inUse = buses[exact && c.price == secondBus ? 1 : 0];
            const int gears = inUse["numberOfGears"], limit = inUse["passengerLimit"], limitStep = inUse["passengerUpgradeRate"];
            for (const json& d : dumps) {  // in play, then as saved
                EXPECT_EQ(d["coins"].get<double>(), exact ? 0 : balance);
                EXPECT_EQ(d["numberOfGears"], gears + (exact && c.price == transmission ? 1 : 0));
                EXPECT_EQ(d["passengerLimit"], limit + (exact && c.price == passengerStep ? limitStep : 0));
                EXPECT_EQ(d["ownedBuses"], exact && c.price == secondBus ? json::parse("[0, 1]") : json::parse("[0]"));
            }
            if (c.price == secondBus) {
                EXPECT_EQ(Shows(dumps[0], "PopUpNotEnoughCoin"), !exact);
            }
        }
    }
}

TEST(EconomyMenus, TheBackButtonInEachSituationOfTheMenu) {
    const SimResult result = RunSim(
        "wait 2.5\npress PopUpDailyReward/Close\nwait 1\n"
        // The gift's popup closed: the menu watcher is back; a press opens the question, the next closes it.
        "key escape press\nwait 1\ndump\nkey escape press\nwait 1\ndump\n"
        // A new start: within 0.3 s of the menu showing a press does nothing; after it one opens the question.
        "quit\nstart\nframes 6\nkey escape press\ndump\nwait 0.3\nkey escape press\nwait 1\ndump\n"
        "key escape press\nwait 1.5\n"
        // Holding back closes the settings; the main-menu watcher waits for a new press.
        "press MainMenu/Settings\nwait 0.5\ndump\nkey escape down\nframes 30\nkey escape up\nwait 1\ndump\n"
        // During a run and on the game-over screen the button does nothing.
        "press MainMenu/Play\nwait 0.5\nkey escape press\nframes 1\ndump\ndrive perfect\nwait 2\nkey escape press\nwait 1\ndump\n"
        "quit\nstart\nwait 2.5\nkey escape press\nwait 1\npress PopUpExit/Yes\n");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const auto dumps = Dumps(result);
    ASSERT_EQ(dumps.size(), 8u);
    EXPECT_TRUE(Shows(dumps[0], "PopUpExit"));
    EXPECT_FALSE(Shows(dumps[1], "PopUpExit"));
    EXPECT_FALSE(Shows(dumps[2], "PopUpExit"));
    EXPECT_TRUE(Shows(dumps[3], "PopUpExit"));
    EXPECT_TRUE(Shows(dumps[4], "PopUpSetting"));
    EXPECT_EQ(dumps[5]["popups"], json::array());
    EXPECT_EQ(dumps[6]["screen"], "GamePlay");
    EXPECT_EQ(dumps[6]["popups"], json::array());
    EXPECT_EQ(dumps[7]["screen"], "GameOver");
    EXPECT_FALSE(Shows(dumps[7], "PopUpExit"));
    // The question's yes closes the game.
    EXPECT_NE(result.err.find("the game closed itself (exit)"), std::string::npos);
}

TEST(EconomyMenus, SettingsSurviveARestart) {
    const SimResult result = RunSim(
        "wait 2.5\npress PopUpDailyReward/Close\nwait 1\npress MainMenu/Settings\nwait 0.5\n"
        "press PopUpSetting/Music\npress PopUpSetting/SFX\npress PopUpSetting/Vibrate\ndump\n"
        "quit\nstart\nframes 1\ndump\nwait 2.5\npress MainMenu/Settings\nwait 0.5\npress PopUpSetting/Music\n"
        "quit\nstart\nframes 1\ndump\n");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const auto dumps = Dumps(result);
    ASSERT_EQ(dumps.size(), 3u);
    for (const char* field : {"music", "sfx", "vibrate"}) {
        SCOPED_TRACE(field);
        EXPECT_EQ(dumps[0][field], false);
        EXPECT_EQ(dumps[1][field], false);
        EXPECT_EQ(dumps[2][field], std::string(field) == "music");
    }
}

TEST(EconomyMenus, QuittingLeavesOneReminderFourHoursAheadAndStartingCancelsIt) {
    const json reminder = json::array({"Brellow: Collect Your Offline Reward in 14400 s"});
    TempDir dir;
    sim::SimOptions onDisk;
    onDisk.storePath = dir.File("store.db");
    // In memory (one process) and on disk (a second process reads the reminder the first left).
    const SimResult memory = RunSim("wait 1\nquit\nstart\ndump\nframes 1\ndump\nquit\nstart\nquit\nstart\ndump\n");
    ASSERT_EQ(memory.exitCode, 0) << memory.err;
    ASSERT_EQ(RunSim("wait 1\nquit\nstart\nwait 1\n", onDisk).exitCode, 0);
    const SimResult disk = RunSim("dump\nframes 1\ndump\n", onDisk);
    ASSERT_EQ(disk.exitCode, 0) << disk.err;
    for (const SimResult* result : {&memory, &disk}) {
        const auto dumps = Dumps(*result);
        ASSERT_GE(dumps.size(), 2u);
        EXPECT_EQ(dumps[0]["notifications"], reminder);  // before the first frame: what the last quit left
        EXPECT_EQ(dumps[1]["notifications"], json::array());
    }
    // Two quits in a row still leave exactly one.
    EXPECT_EQ(Dumps(memory)[2]["notifications"], reminder);
}

}  // namespace
