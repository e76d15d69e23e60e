// Whole runs through the headless runner: a completed trip (station by score,
// delivery, reward, high score, analytics, game-over timing), a failure with
// and without a video, the revive countdown, the declined and timed-out
// offers, the doubled reward, and the way back to the main menu.
#include "scenarios/RunSession.h"

#include "game/core/EncryptedPrefs.h"
#include "game/core/ProcessingUpdate.h"
#include "game/driving/BusSystem.h"
#include "game/driving/RoadConfig.h"
#include "game/economy/CoinManager.h"
#include "game/flow/GameStateManager.h"
#include "game/flow/ViewController.h"
#include "game/presentation/CameraMovement.h"
#include "game/scene/GameParts.h"
#include "game/world/GenerateStations.h"
#include "game/world/LevelManager.h"
#include "game/world/PassengerManager.h"
#include "game/world/PlatformData.h"
#include "game/world/PlatformScrolling.h"
#include "game/world/ScoreManager.h"
#include "game/world/Station.h"

#include "engine/GameObject.h"
#include "engine/Ui.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>

namespace {

using scenario_testing::kToMenu;
using scenario_testing::RunSession;
using scenario_testing::TapBonus;

constexpr int kFps = 60;

// Passengers on board after the first start's 1 s hold: the free one and
// those the 100-coin gift pays for at the first bus's price, at most three
// (the hold buys at 0, 0.7 and 0.9 s).
int BoardedWithTheGift(const brellow::GameParts& parts) {
    const int price = parts.roadConfig->passengerPrice;
    int bought = 0;
    for (int spent = 0, cost = price; bought < 3 && spent + cost <= 100; spent += cost, cost += price) ++bought;
    return 1 + bought;
}

std::string TextOf(brellow::Game& game, std::string_view path) {
    const engine::GameObject* element = game.FindElement(path);
    const engine::Text* label = element ? element->GetComponentInChildren<engine::Text>() : nullptr;
    return label ? label->text : "<no label at " + std::string(path) + ">";
}

TEST(RunComplete, EndsAtTheFirstStationBeyondTheScoreAndPaysItsDelivery) {
    struct Case {
        const char* name;
        int transmissionUpgrades;  // more gears: a longer run, a later station
    };
    const Case cases[] = {{"base gears", 0}, {"three gears bought", 3}};
    bool someRunPassedTheFirstMark = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunSession session("quit\nstore set transmissionUpgrade0 int " + std::to_string(c.transmissionUpgrades) + "\nstart\n" +
                           kToMenu + "hold MainMenu/AddPassenger 1\npress MainMenu/Play\nwait 1.5\n");
        ASSERT_EQ(session.exitCode, 0) << session.err();
        brellow::Game& game = session.game();
        const brellow::GameParts& parts = game.parts();
        const auto& stations = parts.generateStations->stations->stations;
        const int passengers = parts.passengerManager->passengers;
        ASSERT_EQ(passengers, BoardedWithTheGift(parts));
        ASSERT_GT(passengers, 1) << "the gift buys at least one passenger";

        // Drive in-process to see the frame in which the station is placed.
        const engine::Transform& bus = parts.gameStateManager->busSystem->transform();
        float scoreBefore = parts.scoreManager->score;
        float busXBefore = bus.position().x;
        float placedAt = -1;
        float placedBusX = 0;
        int runEndFrame = -1;
        sim::DriveDecider decider(sim::DrivePolicy::Perfect);
        for (int frame = 0; frame < 60 * kFps && runEndFrame < 0; ++frame) {
            engine::Scene& scene = game.scene();
            session.Frame(decider.TapNextFrame(parts, scene.fixedStepsLastFrame(), scene.FixedStepsFor(1.0 / kFps)));
            // At 60 frames a second a frame holds at most one fixed step, so the
            // station was chosen with the score the frame began with.
            if (placedAt < 0 && parts.generateStations->lastStation) {
                placedAt = scoreBefore;
                placedBusX = busXBefore;
            }
            if (parts.roadConfig->passengerAlreadyTraveled > 0) runEndFrame = static_cast<int>(scene.time().frameCount);
            scoreBefore = parts.scoreManager->score;
            busXBefore = bus.position().x;
        }
        ASSERT_GE(placedAt, 0.0f) << "no station was placed";
        ASSERT_GE(runEndFrame, 0) << "the run did not complete";
        const float finalScore = parts.scoreManager->score;

        std::size_t expected = 0;
        while (expected + 1 < stations.size() && placedAt >= static_cast<float>(stations[expected].distance)) ++expected;
        someRunPassedTheFirstMark |= expected > 0;
        const int station = parts.generateStations->stationCross;
        EXPECT_EQ(station, static_cast<int>(expected)) << "score at the stop " << placedAt;
        const engine::Vec3 at = parts.generateStations->lastStation->transform().position();
        EXPECT_FLOAT_EQ(at.x, placedBusX + 16.0f) << "16 units ahead of the bus";
        EXPECT_FLOAT_EQ(at.y, 1.4f);
        EXPECT_FLOAT_EQ(at.z, 2.8f);

        // Delivery: every passenger to that station, counted for the bus and the income.
        EXPECT_EQ(parts.roadConfig->passengerAlreadyTraveled, passengers);
        EXPECT_EQ(brellow::EncryptedPrefs::GetInt("PassengerTraveled0"), passengers);
        EXPECT_EQ(brellow::EncryptedPrefs::GetInt("PassengerAtThisStation" + std::to_string(station)), passengers);
        EXPECT_DOUBLE_EQ(parts.coinManager->CoinRate, static_cast<double>(passengers * stations[expected].goldPerHour));
        EXPECT_EQ(parts.levelManager->passengersReached, passengers);

        // Reward: the station's part, the tap bonuses, the score's hundredths (halves to even).
        session.ReloadTrace();
        int bonus = 0;
        const auto taps = session.Events("tap");
        EXPECT_EQ(static_cast<int>(taps.size()), parts.roadConfig->numberOfGears - 1) << "one tap per shift";
        for (const auto& tap : taps) bonus += TapBonus(tap["value"].get<double>());
        ASSERT_EQ(std::fegetround(), FE_TONEAREST);
        const int reward = stations[expected].rewardGoldofStation + bonus + static_cast<int>(std::nearbyint(finalScore / 100.0f));
        EXPECT_EQ(parts.coinManager->RewardAmount, reward);
        EXPECT_EQ(TextOf(game, "GameOver/Reward"), std::to_string(reward));
        EXPECT_EQ(TextOf(game, "GameOver/DoubleReward"), std::to_string(2 * reward));

        // The game-over screen one second after the run ends, the high score settled there.
        for (int frame = 1; frame < kFps; ++frame) session.Frame();
        EXPECT_EQ(parts.viewController->CurrentScreenName(), "GamePlay") << "59 frames after the end";
        EXPECT_EQ(brellow::EncryptedPrefs::GetInt("HighScore"), 0);
        session.Frame();
        EXPECT_EQ(parts.viewController->CurrentScreenName(), "GameOver") << "60 frames after the end";
        EXPECT_EQ(TextOf(game, "GameOver/Title"), "Run Complete");
        EXPECT_EQ(TextOf(game, "GameOver/NoThanks"), "No   Thanks");
        const int highScore = static_cast<int>(finalScore);
        EXPECT_EQ(parts.scoreManager->highScore, highScore);
        EXPECT_EQ(brellow::EncryptedPrefs::GetInt("HighScore"), highScore);
        EXPECT_EQ(parts.scoreManager->score, 0.0f);

        // Analytics: the start, then a new high score, to both services (file and trace).
        session.ReloadTrace();
        std::vector<std::string> names;
        for (const auto& e : session.Events("analytics")) names.push_back(e["name"]);
        EXPECT_EQ(names, (std::vector<std::string>{"Game Starts", "GameStart", "New High Score", "HighScore"}));
        const auto log = RunSession::ReadLines(session.storePath() + ".analytics.jsonl");
        ASSERT_GE(log.size(), 5u);
        EXPECT_EQ(log[log.size() - 2].dump(),
                  nlohmann::json({{"service", "progression"}, {"status", "complete"}, {"event", "New High Score"}, {"value", highScore}}).dump());
        EXPECT_EQ(log.back().dump(),
                  nlohmann::json({{"service", "appEvents"}, {"event", "HighScore"}, {"parameters", {{"highScore", highScore}}}}).dump());

        // Declining the video pays the reward once.
        const double coins = parts.coinManager->CoinAmount;
        for (int frame = 0; frame < kFps; ++frame) session.Frame();
        ASSERT_EQ(game.FindElement("GameOver/NoThanks")->GetComponent<engine::Button>()->Click(), engine::PressResult::Clicked);
        session.Frame();
        EXPECT_EQ(game.FindElement("GameOver/NoThanks")->GetComponent<engine::Button>()->Click(), engine::PressResult::InputLocked);
        EXPECT_DOUBLE_EQ(parts.coinManager->CoinAmount, coins + reward);
    }
    EXPECT_TRUE(someRunPassedTheFirstMark) << "no case reached a station after the first";
}


// Runs a miss, the failure reported at frame F; then the offer or the game over.
const std::string kFailRun = kToMenu + "hold MainMenu/AddPassenger 1\npress MainMenu/Play\ndrive miss\n";

TEST(RunFailed, WithoutAVideoGameOverComesThreeSecondsAfterTheStopAndThePassengersAreLost) {
    RunSession session("ads none\n" + kFailRun + "dump\nframes 179\ndump\nframes 1\ndump\ntext GameOver/Title\ntext GameOver/NoThanks\n");
    ASSERT_EQ(session.exitCode, 0) << session.err();
    ASSERT_EQ(session.output.size(), 5u);
    const long long failed = session.FrameOf("run", "failed");
    ASSERT_GT(failed, 0);
    EXPECT_EQ(session.output[0]["frame"], failed) << "drive ends in the frame of the failure";
    EXPECT_EQ(session.output[0]["passengers"], BoardedWithTheGift(session.game().parts()));
    EXPECT_EQ(session.FrameOf("particles", "Smoke", failed), failed);
    EXPECT_EQ(session.FrameOf("analytics", "Game Over"), failed + 2 * kFps) << "after 2 s of smoke";
    EXPECT_EQ(session.FrameOf("analytics", "GameOver"), failed + 2 * kFps);
    EXPECT_EQ(session.FrameOf("popup", "PopUpRevive shown"), -1);
    EXPECT_EQ(session.output[1]["screen"], "GamePlay");
    EXPECT_EQ(session.output[2]["screen"], "GameOver");
    EXPECT_EQ(session.FrameOf("screen", "GameOver"), failed + 3 * kFps);
    EXPECT_EQ(session.output[3]["text"], "Game Over");
    EXPECT_EQ(session.output[4]["text"], "Home");
    // Lost: the next run starts again from one passenger at the base price; nothing delivered.
    const auto& after = session.output[2];
    EXPECT_EQ(after["passengers"], 1);
    EXPECT_EQ(after["priceOfPassenger"], session.game().parts().roadConfig->passengerPrice);
    EXPECT_EQ(after["passengerAlreadyTraveled"], 0);
    EXPECT_EQ(after["coinRate"], 0);
    EXPECT_EQ(after["stationCross"], 0);
    EXPECT_TRUE(session.Events("delivery").empty());
}

TEST(RunRevive, CountsDownThreeTwoOneGoOneSecondApartAndRestartsInTheNextGear) {
    std::string script = "ads ready\n" + kFailRun + "dump\nwait 2.5\npress PopUpRevive/WatchVideo\n";
    for (int i = 0; i < 5 * kFps; ++i) script += "text GamePlay/CountDown\nframes 1\n";
    RunSession session(script);
    ASSERT_EQ(session.exitCode, 0) << session.err();
    const long long failed = session.FrameOf("run", "failed");
    const int failedGear = session.output[0]["currentGear"];
    EXPECT_EQ(session.FrameOf("popup", "PopUpRevive shown"), failed + 2 * kFps) << "offered 2 s after the stop";
    const long long pressed = session.FrameOf("click", "WatchVideo");
    ASSERT_GT(pressed, failed);

    // A click is stamped with the frame the press runs in, so output[i] is the
    // label after frame pressed + i - 1. The video's outcome comes at the start
    // of a frame (at the time of frame `outcome` - 1): "3" is up from there.
    const long long outcome = session.FrameOf("ad", "RevivePlayer finished");
    std::vector<std::pair<long long, std::string>> changes;
    for (std::size_t i = 1; i < session.output.size(); ++i) {
        const std::string text = session.output[i]["text"];
        if (changes.empty() ? text == "3" : text != changes.back().second) changes.emplace_back(pressed - 1 + static_cast<long long>(i), text);
    }
    ASSERT_EQ(changes.size(), 5u);
    EXPECT_EQ(changes[0].first, outcome) << "the countdown begins with the video's end";
    changes[0].first = outcome - 1;
    const char* expected[] = {"3", "2", "1", "GO...", ""};
    for (std::size_t i = 0; i < changes.size(); ++i) {
        EXPECT_EQ(changes[i].second, expected[i]);
        if (i > 0) {
            EXPECT_EQ(changes[i].first - changes[i - 1].first, kFps) << "one second apart";
        }
    }
    const long long go = changes[3].first;
    EXPECT_EQ(session.FrameOf("behaviour", "Acceleration", pressed), go) << "the bus starts on GO...";
    const auto gears = session.Events("gear");
    ASSERT_FALSE(gears.empty());
    EXPECT_EQ(gears.back()["frame"], go);
    EXPECT_EQ(gears.back()["value"], failedGear + 1) << "restarts in the next gear";
    EXPECT_EQ(session.FrameOf("sound", "gear_changed", pressed), -1) << "no shift sound on the restart";
}

TEST(RunRevive, ButtonsStayLockedForFourSecondsAndTheCameraIsRegisteredOnce) {
    // Counts of frame-tick registrants: while driving, during the offer, through the countdown, after it.
    const auto ticksAfter = [](const std::string& tail, bool* buttonsRespond = nullptr) {
        RunSession session("ads ready\n" + kFailRun + tail);
        EXPECT_EQ(session.exitCode, 0) << session.err();
        if (buttonsRespond) *buttonsRespond = session.game().scene().ButtonsRespond();
        return brellow::ProcessingUpdate::Instance->countTicks();
    };
    int whileDriving = 0;
    {
        RunSession driving(kToMenu + "press MainMenu/Play\nwait 1.5\n");
        whileDriving = brellow::ProcessingUpdate::Instance->countTicks();
    }
    EXPECT_EQ(ticksAfter("wait 2.5\n"), whileDriving - 1) << "the failure unregisters the camera";
    bool respond = true;
    EXPECT_EQ(ticksAfter("wait 2.5\npress PopUpRevive/WatchVideo\nframes 238\n", &respond), whileDriving);
    // The revive comes between frames at the time of the click's frame; 4 s is 240 frames from there.
    EXPECT_FALSE(respond) << "239 frames after the revive";
    EXPECT_EQ(ticksAfter("wait 2.5\npress PopUpRevive/WatchVideo\nframes 239\n", &respond), whileDriving);
    EXPECT_TRUE(respond) << "240 frames after the revive";
    EXPECT_EQ(ticksAfter("wait 2.5\npress PopUpRevive/WatchVideo\nwait 6\n"), whileDriving);

    // A press during the lock is ignored: no second video, no decline.
    RunSession session("ads ready\n" + kFailRun + "wait 2.5\npress PopUpRevive/WatchVideo\nframes 2\n"
                       "press PopUpRevive/Close\npress PopUpRevive/WatchVideo\nwait 4\n");
    ASSERT_EQ(session.exitCode, 0) << session.err();
    EXPECT_NE(session.err().find("press PopUpRevive/Close ignored"), std::string::npos) << session.err();
    EXPECT_EQ(session.Events("ad", "request RevivePlayer").size(), 1u);
    EXPECT_TRUE(session.Events("analytics", "Game Over").empty());
    EXPECT_FALSE(session.Events("behaviour", "Acceleration").empty());
}

TEST(RunRevive, DecliningTimingOutSkippingOrFailingTheVideoEndsTheRun) {
    struct Case {
        const char* name;
        const char* ads;
        const char* afterOffer;  // from the frame the offer shows
        long long declineAfter;  // frames from the offer to the decline, -1: from the video's outcome
    };
    const Case cases[] = {
        {"close", "ads ready", "wait 1\npress PopUpRevive/Close\n", -1},
        {"skipped video", "ads ready skip", "wait 1\npress PopUpRevive/WatchVideo\n", -1},
        {"failed video", "ads ready fail", "wait 1\npress PopUpRevive/WatchVideo\n", -1},
        {"offer runs out", "ads ready", "", 5 * kFps},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunSession session(std::string(c.ads) + "\n" + kFailRun + "wait 2\n" + c.afterOffer + "wait 7\ndump\n");
        ASSERT_EQ(session.exitCode, 0) << session.err();
        const long long offered = session.FrameOf("popup", "PopUpRevive shown");
        ASSERT_GT(offered, 0);
        long long declined = session.FrameOf("analytics", "Game Over");
        ASSERT_GT(declined, offered);
        if (c.declineAfter < 0) {
            const auto clicks = session.Events("click");
            const long long pressed = clicks.back()["frame"];
            const auto outcome = session.Events("ad");
            // Close declines in its own frame, and so does a video's outcome that
            // arrives in it; both land at the start of the frame, at the time of
            // the frame before.
            EXPECT_EQ(declined, pressed);
            if (!outcome.empty()) {
                EXPECT_NE(outcome.back()["name"], "RevivePlayer finished");
            }
            --declined;
        } else {
            // The ring fills over 5 s (float sums may need one frame more).
            EXPECT_GE(declined, offered + c.declineAfter - 1);
            EXPECT_LE(declined, offered + c.declineAfter + 1);
            EXPECT_GE(session.game().parts().gameStateManager->reviveFillImage->fillAmount, 1.0f);
        }
        EXPECT_EQ(session.FrameOf("screen", "GameOver"), declined + kFps) << "game over 1 s later";
        EXPECT_TRUE(session.Events("behaviour", "Acceleration").size() == 1u) << "never restarted";
        EXPECT_EQ(session.output.back()["passengers"], 1) << "passengers lost";
        EXPECT_EQ(session.output.back()["screen"], "GameOver");
    }
}

TEST(RunReward, AWatchedDoubleVideoPaysTwiceTheRewardOnce) {
    RunSession session(kToMenu + "ads ready\npress MainMenu/Play\ndrive perfect\nwait 1.5\ndump\n"
                       "press GameOver/DoubleIt\nframes 2\npress GameOver/DoubleIt\npress GameOver/NoThanks\nwait 3\ndump\n");
    ASSERT_EQ(session.exitCode, 0) << session.err();
    const auto& before = session.output.front();
    const auto& after = session.output.back();
    ASSERT_EQ(before["screen"], "GameOver");
    const int reward = before["rewardAmount"];
    ASSERT_GT(reward, 0);
    EXPECT_EQ(session.Events("ad", "request GameCompleteDoubleCoin").size(), 1u);
    EXPECT_EQ(session.Events("ad", "GameCompleteDoubleCoin finished").size(), 1u);
    const auto grants = session.Events("coins", "grant");
    ASSERT_FALSE(grants.empty());
    EXPECT_EQ(grants.back()["value"], 2 * reward);
    EXPECT_EQ(grants.back()["frame"], session.FrameOf("ad", "GameCompleteDoubleCoin finished"));
    EXPECT_EQ(after["coins"].get<double>(), before["coins"].get<double>() + 2 * reward);
    EXPECT_EQ(after["amountForClicks"], 0);
    EXPECT_EQ(after["screen"], "MainMenu");
}

TEST(RunReturn, TheWayBackResetsRoadStationCameraAndBus) {
    std::vector<engine::Vec3> roadAtStart;
    int menuTicks = 0;
    {
        RunSession fresh(kToMenu);
        for (const auto* platform : fresh.game().parts().gameStateManager->platformScrolling->platforms) {
            roadAtStart.push_back(platform->transform().position());
        }
        menuTicks = brellow::ProcessingUpdate::Instance->countTicks();
    }

    struct Case {
        const char* name;
        const char* run;
        const char* leave;
    };
    const Case cases[] = {
        {"completed", "drive perfect\nwait 1.5\n", "press GameOver/NoThanks\n"},
        {"failed", "ads none\ndrive miss\nwait 3.5\n", "press GameOver/Home\n"},
        {"retry", "drive perfect\nwait 1.5\n", "press GameOver/Retry\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunSession session(kToMenu + "press MainMenu/Play\n" + c.run + c.leave + "wait 2\ndump\n");
        ASSERT_EQ(session.exitCode, 0) << session.err();
        // 1 s, the 0.2 s fade, 0.2 s black, then the menu (and the 0.2 s fade back),
        // counted from the start of the click's frame.
        const long long left = session.Events("click").back()["frame"];
        EXPECT_EQ(session.FrameOf("screen", "MainMenu", left), left - 1 + kFps + 12 + 12);
        const brellow::GameParts& parts = session.game().parts();
        const auto& state = session.output.back();
        EXPECT_EQ(state["screen"], "MainMenu");
        EXPECT_EQ(state["stationCross"], 0);
        EXPECT_EQ(state["score"], 0);
        EXPECT_EQ(state["vehicleCurrentSpeed"], 0);
        EXPECT_EQ(state["currentGear"], 0);
        EXPECT_EQ(parts.generateStations->lastStation, nullptr);
        const brellow::GameStateManager& flow = *parts.gameStateManager;
        const auto& start = flow.initPosPointsX;
        const int level = parts.levelManager->level;
        int a = static_cast<int>(start.size());
        while (a > 1 && level % a != 0) --a;
        EXPECT_FLOAT_EQ(flow.busSystem->transform().position().x, static_cast<float>(start[static_cast<std::size_t>(a - 1)]));
        const auto& platforms = flow.platformScrolling->platforms;
        ASSERT_EQ(platforms.size(), roadAtStart.size());
        for (std::size_t i = 0; i < platforms.size(); ++i) {
            EXPECT_EQ(platforms[i]->transform().position(), roadAtStart[i]) << "segment " << i;
        }
        const brellow::CameraMovement& camera = *brellow::CameraMovement::Instance;
        // The rig rides on the bus, so the camera's world place is a sum of floats: compare within a millimetre.
        const engine::Vec3 cameraAt = camera.transform().position();
        const engine::Vec3 startPoint = camera.pointOne->position();
        EXPECT_LT((cameraAt - startPoint).Length(), 1e-3f) << "camera back on its start point";
        EXPECT_EQ(brellow::ProcessingUpdate::Instance->countTicks(), menuTicks) << "camera unregistered";
        EXPECT_DOUBLE_EQ(flow.blackImg->color.a, 0.0) << "faded back in";
    }
}

TEST(RunInput, StrayTapsPressesAndKeysChangeNothingTheRulesDoNotSay) {
    // The same run twice: with plain frames, and with a tap, a back press or a
    // button press in their place at moments where none of them has a meaning.
    const auto script = [](const char* start, const char* countdown, const char* gameOver, const char* fade) {
        return kToMenu + "ads ready\npress MainMenu/Play\n" + start + "\nwait 0.5\ndrive miss\nwait 2.5\n" +
               "press PopUpRevive/WatchVideo\nwait 0.5\n" + countdown + "\nwait 2\ndrive perfect\nwait 1.5\n" + gameOver +
               "\npress GameOver/NoThanks\nwait 1.1\n" + fade + "\nwait 2\ndump\n";
    };
    RunSession plain(script("frames 1", "frames 1", "frames 1", "frames 1"));
    plain.Close();
    ASSERT_EQ(plain.exitCode, 0) << plain.err();
    for (const char* first : {"tap", "key escape press"}) {
        const char* second = std::string_view(first) == "tap" ? "key escape press" : "tap";
        SCOPED_TRACE(first);
        RunSession other(script(first, first, second, first));
        other.Close();
        ASSERT_EQ(other.exitCode, 0) << other.err();
        EXPECT_EQ(other.trace, plain.trace);
        EXPECT_EQ(other.output, plain.output);
    }
    // During the fade the menu's play button is not there to press: the press fails and says so.
    RunSession fading(kToMenu + "press MainMenu/Play\ndrive perfect\nwait 1.5\npress GameOver/NoThanks\nwait 1.1\ndump\npress MainMenu/Play\n");
    EXPECT_EQ(fading.exitCode, 1);
    EXPECT_NE(fading.err().find("press MainMenu/Play ignored: not shown"), std::string::npos) << fading.err();
    EXPECT_EQ(fading.Events("click", "Play").size(), 1u);
    ASSERT_EQ(fading.output.size(), 1u);
    EXPECT_NE(fading.output.back()["screen"], "MainMenu");
}

TEST(RunInput, TwoPressesInOneFrameShiftOnce) {
    RunSession session(kToMenu + "press MainMenu/Play\nwait 1.5\n");
    ASSERT_EQ(session.exitCode, 0) << session.err();
    brellow::Game& game = session.game();
    const brellow::RoadConfig& road = *game.parts().roadConfig;
    ASSERT_EQ(road.currentGear, 1);
    // Up to the window of the first shift, then two pointer presses before one frame.
    session.DriveUntil(sim::DrivePolicy::Miss, [&] { return road.vehicleCurrentSpeed >= 0.6f * road.vehicleTargetSpeed; });
    engine::Input& input = game.scene().input();
    input.PointerPressed({100, 100});
    input.PointerReleased({100, 100});
    input.PointerPressed({900, 1500});
    game.scene().RunFrame(1.0 / kFps);
    input.PointerReleased({900, 1500});
    EXPECT_EQ(road.currentGear, 2);
    session.ReloadTrace();
    EXPECT_EQ(session.Events("tap").size(), 1u);
}

TEST(RunMixedDrive, EachTapWindowDrawsItsPolicyFromTheSharesRepeatablyBySeed) {
    struct Played {
        std::vector<double> ratings;
        std::size_t failed = 0;
    };
    // One live session at a time: each is closed before the next starts.
    const auto play = [](const std::string& drive, int runs, unsigned seed) {
        std::string script = "ads none\n" + kToMenu;
        for (int i = 0; i < runs; ++i) script += "press MainMenu/Play\n" + drive + "\nwait 4\npress GameOver/NoThanks\nwait 3\n";
        RunSession session(script, seed);
        EXPECT_EQ(session.exitCode, 0) << session.err();
        Played played;
        for (const auto& tap : session.Events("tap")) played.ratings.push_back(tap["value"].get<double>());
        played.failed = session.Events("run", "failed").size();
        return played;
    };
    // A single share is that policy alone: the same taps as the plain drive.
    EXPECT_EQ(play("drive mix 1 0 0 0", 1, 3).ratings, play("drive perfect", 1, 3).ratings);
    EXPECT_EQ(play("drive mix 0 0 0 5", 1, 3).failed, 1u);

    // Half perfect, half early: both ratings turn up over a few runs, and the same seed draws the same taps.
    const Played first = play("drive mix 1 1 0 0", 4, 5);
    std::size_t best = 0, low = 0;
    for (const double value : first.ratings) (value > 95 && value <= 100 ? best : low) += 1;
    EXPECT_GT(best, 0u);
    EXPECT_GT(low, 0u);
    EXPECT_EQ(first.ratings, play("drive mix 1 1 0 0", 4, 5).ratings);
}

TEST(RunDeterminism, TheDemoTwiceGivesTheSameOutputAndTrace) {
    std::ifstream file(std::string(BRELLOW_ASSET_DIR) + "/../scenarios/demo.txt");
    const std::string demo((std::istreambuf_iterator<char>(file)), {});
    ASSERT_FALSE(demo.empty());
    RunSession first(demo, 1);
    first.Close();
    RunSession second(demo, 1);
    second.Close();
    ASSERT_EQ(first.exitCode, 0) << first.err();
    EXPECT_GT(first.Events("run").size(), 1u);
    EXPECT_EQ(first.output, second.output);
    EXPECT_EQ(first.trace, second.trace);
}
}  // namespace
