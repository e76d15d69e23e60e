/*
 * Checks what the two analytics adapters send, by reading back the log their local services write.
 * Both adapters sit on one object, and both services append to the same file, one JSON object per
 * line, so the order of lines is the order of sending. The first frame starts the adapters, which
 * initialises one service and activates the app on the other. After that, each call must have its
 * line in the file before it returns.
 */
#include "game/services/AppEventAnalytics.h"
#include "game/services/ProgressionAnalytics.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "platform/services/LocalAnalytics.h"
#include "platform/support/TempDir.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

using brellow::AppEventAnalytics;
using brellow::ProgressionAnalytics;
using nlohmann::json;

class AnalyticsAdaptersTest : public ::testing::Test {
protected:
    AnalyticsAdaptersTest() {
        engine::Scene::BuildScope scope(scene);
        engine::GameObject& object = scene.CreateObject("Analytics");
        progression = &object.AddComponent<ProgressionAnalytics>();
        progression->service = &progressionService;
        appEvents = &object.AddComponent<AppEventAnalytics>();
        appEvents->service = &appEventService;
    }

    // Reads the whole file again on every call, so it sees only what has already been written out.
    // Parsing runs without exceptions: a broken line becomes a discarded value that fails the
    // comparison instead of ending the test. A file that does not exist yet gives an empty list.
    std::vector<json> Lines() const {
        std::ifstream in(dir / "analytics.jsonl");
        std::vector<json> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line, nullptr, false));
        return lines;
    }

    // The order of these members matters: the log's path comes from the folder, the services hold
    // the log, and the scene comes after them, so it is destroyed while they still exist.
    testing_support::TempDir dir;
    platform::JsonLineLog log{dir / "analytics.jsonl"};
    platform::LocalProgressionAnalytics progressionService{log};
    platform::LocalAppEventAnalytics appEventService{log};
    engine::Scene scene;
    ProgressionAnalytics* progression = nullptr;
    AppEventAnalytics* appEvents = nullptr;
};

TEST_F(AnalyticsAdaptersTest, EachOperationSendsItsEventAtOnce) {
    scene.RunFrame(1.0 / 60.0);  // start: initialise and activate
    EXPECT_TRUE(progressionService.initialized());
    struct Case {
        std::function<void()> call;
        json line;
    };
    // Progression events carry their number directly as "value", while app events put it under
    // "parameters" with a key of its own. Names are compared letter for letter, capitals included.
    const std::vector<Case> cases = {
        {[&] { progression->GameStartEvent(); }, {{"service", "progression"}, {"status", "start"}, {"event", "Game Starts"}}},
        {[&] { progression->GameCompleteEvent(250); },
         {{"service", "progression"}, {"status", "complete"}, {"event", "Game Complete"}, {"value", 250}}},
        {[&] { progression->GameCompleteHighScore(900); },
         {{"service", "progression"}, {"status", "complete"}, {"event", "New High Score"}, {"value", 900}}},
        {[&] { progression->GameOverEvent(); }, {{"service", "progression"}, {"status", "fail"}, {"event", "Game Over"}}},
        {[&] { appEvents->LogGameStartEvent(); }, {{"service", "appEvents"}, {"event", "GameStart"}}},
        {[&] { appEvents->LogGameCompleteEvent(250); },
         {{"service", "appEvents"}, {"event", "GameComplete"}, {"parameters", {{"Score", 250}}}}},
        {[&] { appEvents->LogHighScoreEvent(900); },
         {{"service", "appEvents"}, {"event", "HighScore"}, {"parameters", {{"highScore", 900}}}}},
        {[&] { appEvents->LogGameOverEvent(); }, {{"service", "appEvents"}, {"event", "GameOver"}}},
        {[&] { appEvents->LogVisitBusShopEvent(); }, {{"service", "appEvents"}, {"event", "VIsitBusShop"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.dump());
        c.call();
        // Only the last line is compared, since the activation from the first frame and the lines
        // of earlier cases stand before it.
        EXPECT_EQ(Lines().back(), c.line);
    }
}

// Comparing the whole file shows that start-up writes exactly one line: initialising the
// progression service leaves none. A pause adds nothing, and the resume after it adds a second
// activation.
TEST_F(AnalyticsAdaptersTest, TheAppIsActivatedAtStartAndOnEveryResume) {
    const json activation = {{"service", "appEvents"}, {"event", "activateApp"}};
    scene.RunFrame(1.0 / 60.0);
    EXPECT_EQ(Lines(), std::vector<json>{activation});
    EXPECT_TRUE(appEventService.IsInitialized());
    scene.Pause();
    EXPECT_EQ(Lines().size(), 1u) << "pausing reports nothing";
    scene.Resume();
    EXPECT_EQ(Lines(), (std::vector<json>{activation, activation}));
}

}  // namespace
