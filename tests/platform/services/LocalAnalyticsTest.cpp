/*
 * Checks that progression and app events come out of a shared line log as JSON, one object per
 * line. Both analytics objects write to the same JsonLineLog, so their events end up in one file
 * in the order of the calls. The tests then parse that file back and compare values rather than
 * text, so key order and spacing do not matter.
 */
#include "platform/services/LocalAnalytics.h"

#include "platform/services/JsonLineLog.h"
#include "platform/support/TempDir.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <string>
#include <vector>

namespace {

using engine::AppEventParameter;
using engine::ProgressionStatus;

std::vector<nlohmann::json> ReadLines(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::vector<nlohmann::json> lines;
    // Parsing without exceptions turns a malformed line into a discarded value, which equals no
    // expected object, so a bad line shows up as a failed comparison instead of ending the test
    // with a throw.
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line, nullptr, false));
    return lines;
}

TEST(LocalAnalyticsTest, EveryEventIsOneJsonLineWithItsParameters) {
    testing_support::TempDir dir;
    const auto path = dir / "analytics.jsonl";
    {
        platform::JsonLineLog log(path);
        platform::LocalProgressionAnalytics progression(log);
        platform::LocalAppEventAnalytics appEvents(log);
        progression.AddProgressionEvent(ProgressionStatus::Start, "Game Starts", std::nullopt);
        progression.AddProgressionEvent(ProgressionStatus::Complete, "Game Complete", 250);
        progression.AddProgressionEvent(ProgressionStatus::Fail, "Game Over", std::nullopt);
        const std::array<AppEventParameter, 1> score{{{"Score", 250}}};
        appEvents.LogAppEvent("GameComplete", std::nullopt, score);
        appEvents.LogAppEvent("GameOver", std::nullopt, {});
        appEvents.ActivateApp();
    }
    // An absent value or an empty parameter list leaves its key out: only the event logged with
    // 250 has "value", and "GameOver" has no "parameters".
    const std::vector<nlohmann::json> expected = {
        {{"service", "progression"}, {"status", "start"}, {"event", "Game Starts"}},
        {{"service", "progression"}, {"status", "complete"}, {"event", "Game Complete"}, {"value", 250}},
        {{"service", "progression"}, {"status", "fail"}, {"event", "Game Over"}},
        {{"service", "appEvents"}, {"event", "GameComplete"}, {"parameters", {{"Score", 250}}}},
        {{"service", "appEvents"}, {"event", "GameOver"}},
        {{"service", "appEvents"}, {"event", "activateApp"}},
    };
    EXPECT_EQ(ReadLines(path), expected);
}

TEST(LocalAnalyticsTest, ASecondSessionAppendsToTheFile) {
    testing_support::TempDir dir;
    const auto path = dir / "analytics.jsonl";
    for (int session = 0; session < 2; ++session) {
        // Each pass builds a new log on the same path. If opening truncated the file, one line
        // would be left instead of two.
        platform::JsonLineLog log(path);
        platform::LocalProgressionAnalytics(log).AddProgressionEvent(ProgressionStatus::Start, "Game Starts", std::nullopt);
    }
    EXPECT_EQ(ReadLines(path).size(), 2u);
}

TEST(LocalAnalyticsTest, InitialisationCompletesAndCallsBack) {
    testing_support::TempDir dir;
    platform::JsonLineLog log(dir / "a.jsonl");
    platform::LocalAppEventAnalytics appEvents(log);
    EXPECT_FALSE(appEvents.IsInitialized());
    bool called = false;
    appEvents.Initialize([&called] { called = true; });
    // Nothing runs between Initialize and this check, so the callback has to fire inside the call.
    EXPECT_TRUE(called);
    EXPECT_TRUE(appEvents.IsInitialized());
}

}  // namespace
