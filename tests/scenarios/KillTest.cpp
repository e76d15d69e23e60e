// The real brellow-sim killed at random moments while it buys passengers,
// upgrades and buses on a SQLite store: the store a kill leaves behind is
// always one the game saved after a whole purchase (coins and what they
// bought together), never more coins than before the kill.
//
// Each round: a reference run on a copy of the store gives the state after
// every purchase, the passengers on board among it (checked against the
// prices of the designer data); the same script on the store itself is
// killed after a random number of printed lines; a new brellow-sim then
// reads the store back.
#include "scenarios/SimHarness.h"

#include "game/economy/EconomyData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using nlohmann::json;
using scenario_testing::TempDir;

constexpr int kBuses = 10;
constexpr int kRounds = 40;
constexpr long long kStartCoins = 10000000;

struct Model {
    int passengerPrice, transmissionPrice, passengerStepPrice, gears, maxGears, limit, limitStep, maxLimit, price;
};

std::vector<Model> LoadModels() {
    const std::string dir = std::string(BRELLOW_ASSET_DIR) + "/data/";
    const json buses = json::parse(std::ifstream(dir + "buses.json"))["buses"];
    const json shop = json::parse(std::ifstream(dir + "economy.json"))["shop"];
    std::vector<Model> models;
    for (int i = 0; i < kBuses; ++i) {
        const json& b = buses[i];
        models.push_back({b["passengerPrice"], b["transmissionUpgradePrice"], b["busPassengerUpgradePrice"],
                          b["numberOfGears"], b["maxNumberOfGears"], b["passengerLimit"], b["passengerUpgradeRate"],
                          b["maxPassengerLimit"], shop[i]["price"]});
    }
    return models;
}

// What the store holds of the purse and the purchases.
struct Saved {
    long long coins = 0;
    int selected = 0;
    int onBoard = 1;  // passengers in the bus for the next run
    std::array<int, kBuses> owned{}, transmission{}, passengerSteps{};
    bool operator==(const Saved&) const = default;
};

std::string Describe(const Saved& s) {
    std::string text = "coins " + std::to_string(s.coins) + " selected " + std::to_string(s.selected) + " on board " +
                       std::to_string(s.onBoard) + " |";
    for (int b = 0; b < kBuses; ++b) {
        text += " " + std::to_string(s.owned[b]) + "/" + std::to_string(s.transmission[b]) + "/" +
                std::to_string(s.passengerSteps[b]);
    }
    return text;
}

constexpr int kLinesPerBlock = 3 + 3 * kBuses;

std::string BlockCommands() {
    std::string s = "store get AmountOfCoins string\nstore get SelectedItem int\nstore get Passenger int\n";
    for (int b = 0; b < kBuses; ++b) {
        const std::string n = std::to_string(b);
        s += "store get ItemNumber" + n + " int\nstore get transmissionUpgrade" + n + " int\nstore get upgradedPassengerLimit" + n +
             " int\n";
    }
    return s;
}

enum class Step { Passenger, Transmission, PassengerLimit, Bus };

struct Script {
    std::string text;
    std::vector<std::pair<Step, int>> steps;  // what each block after the first follows, and the shop entry of a bus
};

// For every bus: three passengers, three steps of each upgrade, then the next bus.
Script PurchaseLoop() {
    Script script;
    const std::string block = BlockCommands();
    script.text = "wait 2.5\n" + block;
    for (int bus = 0; bus < kBuses; ++bus) {
        const auto add = [&](Step step, const std::string& command) {
            script.text += command + block;
            script.steps.emplace_back(step, bus);
        };
        for (int i = 0; i < 3; ++i) add(Step::Passenger, "hold MainMenu/AddPassenger 0.1\n");
        // Each upgrade's notice covers the menu until it has closed itself.
        for (int i = 0; i < 3; ++i) add(Step::Transmission, "press MainMenu/TransmissionUpgrade\nwait 2\n");
        for (int i = 0; i < 3; ++i) add(Step::PassengerLimit, "press MainMenu/PassengerUpgrade\nwait 2\n");
        if (bus + 1 < kBuses) {
            char name[12];
            std::snprintf(name, sizeof name, "%02d", bus + 2);
            script.text += "press MainMenu/BusShop\nwait 0.5\n";
            script.steps.emplace_back(Step::Bus, bus + 1);
            script.text += std::string("press PopUpBusShop/Bus") + name + "\n" + block + "press PopUpBusShop/Close\nwait 0.5\n";
        }
    }
    return script;
}

// The states the rules give after each step, from the state `first` at the start.
std::vector<Saved> Expected(const Saved& first, const Script& script, const std::vector<Model>& models) {
    std::vector<Saved> states{first};
    Saved s = first;
    bool incomeSaved = false;  // the one coin a rate of 0 pays after 1 s, saved with the first purchase
    const auto pay = [&](long long price) {
        s.coins -= price;
        if (!incomeSaved) s.coins += 1;
        incomeSaved = true;
    };
    for (const auto& [step, shopEntry] : script.steps) {
        // Passengers and upgrades go to the bus in use, whatever the loop is at.
        const int bus = step == Step::Bus ? shopEntry : s.selected;
        const Model& m = models[bus];
        switch (step) {
            case Step::Passenger:
                if (s.onBoard < m.limit + m.limitStep * s.passengerSteps[bus] && s.coins >= s.onBoard * m.passengerPrice) {
                    pay(static_cast<long long>(s.onBoard) * m.passengerPrice);
                    ++s.onBoard;
                }
                break;
            case Step::Transmission:
                if (m.gears + s.transmission[bus] < m.maxGears) {
                    pay(static_cast<long long>(s.transmission[bus] + 1) * m.transmissionPrice);
                    ++s.transmission[bus];
                }
                break;
            case Step::PassengerLimit:
                if (m.limit + m.limitStep * s.passengerSteps[bus] < m.maxLimit) {
                    pay(static_cast<long long>(s.passengerSteps[bus] + 1) * m.passengerStepPrice);
                    ++s.passengerSteps[bus];
                }
                break;
            case Step::Bus:
                if (!s.owned[bus]) {
                    pay(m.price);
                    s.owned[bus] = 1;
                }
                // Choosing the bus in use changes nothing; another one starts with one passenger.
                if (s.selected != bus) s.onBoard = 1;
                s.selected = bus;
                break;
        }
        states.push_back(s);
    }
    return states;
}

std::vector<Saved> ParseBlocks(const std::vector<json>& lines) {
    std::vector<Saved> blocks;
    for (std::size_t at = 0; at + kLinesPerBlock <= lines.size(); at += kLinesPerBlock) {
        Saved s;
        s.coins = std::stoll(lines[at]["value"].get<std::string>());
        s.selected = lines[at + 1]["value"];
        s.onBoard = lines[at + 2]["value"];
        for (int b = 0; b < kBuses; ++b) {
            s.owned[b] = lines[at + 3 + 3 * b]["value"];
            s.transmission[b] = lines[at + 4 + 3 * b]["value"];
            s.passengerSteps[b] = lines[at + 5 + 3 * b]["value"];
        }
        blocks.push_back(s);
    }
    return blocks;
}

std::vector<json> ParseLines(const std::string& out) {
    std::vector<json> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = out.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(json::parse(out.substr(start, end - start)));
    }
    return lines;
}

struct Child {
    pid_t pid = -1;
    int out = -1;
};

// brellow-sim on `store` running `script`, its wall clock from `clock` when given.
Child Spawn(const std::string& store, const std::string& script, const std::string& clock = "") {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(pipeFds[1], STDOUT_FILENO);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDERR_FILENO);
        close(pipeFds[0]);
        close(pipeFds[1]);
        if (clock.empty()) {
            execl(BRELLOW_SIM_PATH, BRELLOW_SIM_PATH, "--store", store.c_str(), script.c_str(), static_cast<char*>(nullptr));
        } else {
            execl(BRELLOW_SIM_PATH, BRELLOW_SIM_PATH, "--store", store.c_str(), "--clock", clock.c_str(), script.c_str(),
                  static_cast<char*>(nullptr));
        }
        _exit(127);
    }
    close(pipeFds[1]);
    return {pid, pipeFds[0]};
}

// Runs brellow-sim to its end; its standard output.
std::string RunToEnd(const std::string& store, const std::string& script, int& status, const std::string& clock = "") {
    const Child child = Spawn(store, script, clock);
    std::string out;
    char buffer[65536];
    for (ssize_t n; (n = read(child.out, buffer, sizeof buffer)) > 0;) out.append(buffer, static_cast<std::size_t>(n));
    close(child.out);
    waitpid(child.pid, &status, 0);
    return out;
}

// Runs brellow-sim until it has printed `lines` lines, then kills it; all it printed.
std::string RunAndKill(const std::string& store, const std::string& script, std::size_t lines, int spinMicros,
                       const std::string& clock = "") {
    const Child child = Spawn(store, script, clock);
    std::string out;
    char buffer[4096];
    bool killed = lines == 0;
    if (killed) kill(child.pid, SIGKILL);
    std::size_t seen = 0;
    for (ssize_t n; (n = read(child.out, buffer, killed ? sizeof buffer : 1)) > 0;) {
        out.append(buffer, static_cast<std::size_t>(n));
        if (!killed && buffer[0] == '\n' && ++seen >= lines) {
            usleep(static_cast<useconds_t>(spinMicros));
            kill(child.pid, SIGKILL);
            killed = true;
        }
    }
    close(child.out);
    int status = 0;
    waitpid(child.pid, &status, 0);
    return out;
}

void CopyStore(const std::string& from, const std::string& to) {
    for (const char* suffix : {"", "-wal"}) {
        std::filesystem::remove(to + suffix);
        if (std::filesystem::exists(from + suffix)) std::filesystem::copy_file(from + suffix, to + suffix);
    }
}

void WriteFile(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

TEST(KillTest, AKilledGameKeepsEveryPurchaseWithItsPaymentOrNeither) {
    TempDir dir;
    const std::string store = dir.File("store.db"), copy = dir.File("reference.db");
    const std::string loop = dir.File("loop.txt"), read = dir.File("read.txt"), prepare = dir.File("prepare.txt");
    const Script script = PurchaseLoop();
    WriteFile(loop, script.text);
    WriteFile(read, BlockCommands());
    // The first-start gift taken, then a purse that pays for everything; no income but the lone coin of a rate of 0.
    WriteFile(prepare, "wait 2\npress PopUpDailyReward/Close\nwait 1\nquit\nstore set AmountOfCoins string " +
                           std::to_string(kStartCoins) + "\n");
    int status = 0;
    RunToEnd(store, prepare, status);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const std::vector<Model> models = LoadModels();

    std::mt19937 random(20260101);
    int killedMidway = 0;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        CopyStore(store, copy);
        const std::vector<Saved> reference = ParseBlocks(ParseLines(RunToEnd(copy, loop, status)));
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        ASSERT_EQ(reference.size(), script.steps.size() + 1);
        const std::vector<Saved> expected = Expected(reference.front(), script, models);
        for (std::size_t i = 0; i < reference.size(); ++i) {
            ASSERT_EQ(reference[i], expected[i]) << "step " << i << "\n got " << Describe(reference[i]) << "\nwant "
                                                 << Describe(expected[i]);
        }

        const std::size_t totalLines = reference.size() * kLinesPerBlock;
        const std::size_t killAfter = std::uniform_int_distribution<std::size_t>(0, totalLines)(random);
        const int spin = std::uniform_int_distribution<int>(0, 3000)(random);
        const std::size_t printed = ParseLines(RunAndKill(store, loop, killAfter, spin)).size();
        const std::size_t blocks = printed / kLinesPerBlock;
        if (blocks > 0 && blocks < reference.size()) ++killedMidway;

        const std::vector<Saved> after = ParseBlocks(ParseLines(RunToEnd(store, read, status)));
        ASSERT_EQ(after.size(), 1u);
        // The store is as after a whole step, the last one printed or a later
        // one (the kill lands a little after the lines we read, more so on a busy machine).
        const std::size_t last = blocks == 0 ? 0 : blocks - 1;
        const auto kept = std::find(reference.begin() + static_cast<std::ptrdiff_t>(last), reference.end(), after[0]);
        EXPECT_NE(kept, reference.end()) << "killed after " << printed << " lines\nkept " << Describe(after[0])
                                         << "\nwhich is no whole step from " << Describe(reference[last]) << " on";
        EXPECT_LE(after[0].coins, reference.front().coins);
    }
    // Some kills must land inside the loop (on a busy machine more of them land after it).
    EXPECT_GT(killedMidway, 0);
}

// Game time stands still while the runner prints, and a full pipe stops it
// there: a kill after the first of these lines lands exactly at that moment.
std::string Standstill() {
    std::string lines;
    for (int i = 0; i < 200; ++i) lines += "dump\n";
    return lines;
}

TEST(KillTest, AKillAtARunsEndOrOnItsRewardOfferPaysTheRewardOnceAtTheNextStart) {
    struct Case {
        const char* name;
        const char* untilKill;  // after the run is driven to its end
    };
    for (const Case& c : {Case{"in the frame the run ends", ""}, Case{"on the game-over screen", "wait 1.5\n"}}) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string store = dir.File("store.db"), script = dir.File("script.txt");
        WriteFile(script, "wait 2.5\npress PopUpDailyReward/Close\nwait 0.5\npress MainMenu/Play\ndrive perfect\n" +
                              std::string(c.untilKill) + "store get AmountOfCoins string\n" + Standstill());
        const std::vector<json> killed = ParseLines(RunAndKill(store, script, 2, 0));
        ASSERT_GE(killed.size(), 2u);
        const double stored = std::stod(killed[0]["value"].get<std::string>());
        const int reward = killed[1]["rewardAmount"];
        ASSERT_GT(reward, 0);

        WriteFile(script, "frames 1\ndump\nquit\nstore get AmountOfCoins string\nstart\nframes 1\ndump\n");
        int status = 0;
        const std::vector<json> next = ParseLines(RunToEnd(store, script, status));
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        ASSERT_EQ(next.size(), 3u);
        EXPECT_EQ(next[0]["coins"].get<double>(), stored + reward);
        EXPECT_EQ(next[0]["passengersReached"], killed[1]["passengersReached"]) << "the delivery kept once, with its reward";
        EXPECT_EQ(next[2]["coins"].get<double>(), std::stod(next[1]["value"].get<std::string>())) << "paid twice";
    }
}

// The double income of the daily reward's step 2, in seconds, as the shipped data has it.
double SecondStepSeconds() {
    brellow::data::DataErrors errors;
    const brellow::data::DataFile file(BRELLOW_ASSET_DIR "/data", "economy.json", errors);
    return brellow::LoadEconomyData(file.root()).dailyAmounts.multiplierMinutes[0] * 60.0;
}

TEST(KillTest, AKillInsideTheDailyRewardsSecondOrDuringTheDoubleIncomeLosesNeither) {
    const double granted = SecondStepSeconds();
    TempDir dir;
    const std::string store = dir.File("store.db"), script = dir.File("script.txt");
    int status = 0;
    WriteFile(script, "wait 2\nquit\n");  // the first-start gift
    RunToEnd(store, script, status, "2026-03-01T12:00:00");
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    // The next day, killed half a second after the start: before the reward.
    WriteFile(script, "wait 0.5\n" + Standstill());
    RunAndKill(store, script, 1, 0, "2026-03-02T12:00:00");
    // Started again: the day's reward (step 2, a double income) is given;
    // killed 25 s into it.
    WriteFile(script, "wait 2\ndump\nwait 25\n" + Standstill());
    const std::vector<json> second = ParseLines(RunAndKill(store, script, 2, 0, "2026-03-02T12:00:10"));
    ASSERT_GE(second.size(), 2u);
    EXPECT_EQ(second[0]["rewardNumber"], 3) << "the reward was lost with the kill";
    EXPECT_GT(second[0]["multiplierTimer"].get<double>(), granted - 10.0);

    // Its time left is kept (saved at least every 10 s); it runs from its
    // start moment, 12:00:11, to 12:01:00 (49 s) and no reward falls due again.
    WriteFile(script, "frames 1\ndump\nquit\n");
    const std::vector<json> third = ParseLines(RunToEnd(store, script, status, "2026-03-02T12:01:00"));
    ASSERT_EQ(third.size(), 1u);
    EXPECT_EQ(third[0]["rewardNumber"], 3);
    const double left = third[0]["multiplierTimer"];
    EXPECT_GE(left, granted - 49.0 - 25.0 - 10.0) << "the double income lost its time with the kill";
    EXPECT_LE(left, granted - 49.0);
}

}  // namespace
