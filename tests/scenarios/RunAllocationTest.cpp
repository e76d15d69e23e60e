// Once a run is under way its frames allocate nothing: gear shifts, obstacles
// spawning and bursting, braking, the failure and the revive offer, the
// countdown and the restart all reuse what an earlier run set up. (The frame
// that ends a run saves the delivery and sends analytics: that is the one
// place that may allocate.)
#include "scenarios/SimHarness.h"

#include "sim/DrivePolicy.h"
#include "support/AllocationCounter.h"

#include "game/driving/BehaviourType.h"
#include "game/driving/BusBehaviourManager.h"
#include "game/flow/ViewController.h"
#include "game/scene/GameParts.h"

#include "engine/Ui.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

namespace {

constexpr double kFrame = 1.0 / 60.0;

struct FrameCounts {
    int frames = 0;
    std::string allocating;  ///< "frame N: count" lines
};

// Plays frames with a tap policy until `done()` holds (or a minute has run),
// counting the allocations of each frame.
FrameCounts PlayCounting(brellow::Game& game, sim::DrivePolicy policy, const std::function<bool()>& done) {
    FrameCounts counts;
    engine::Scene& scene = game.scene();
    sim::DriveDecider decider(policy);
    std::ostringstream report;
    for (; counts.frames < 3600 && !done(); ++counts.frames) {
        const bool tap = decider.TapNextFrame(game.parts(), scene.fixedStepsLastFrame(), scene.FixedStepsFor(kFrame));
        std::size_t allocations = 0;
        {
            testing_support::AllocationCounter counter;
            if (tap) scene.input().PointerPressed({540, 960});
            scene.RunFrame(kFrame);
            if (tap) scene.input().PointerReleased({540, 960});
            allocations = counter.Count();
        }
        if (allocations != 0) report << "frame " << scene.time().frameCount << ": " << allocations << "\n";
    }
    counts.allocating = report.str();
    return counts;
}

TEST(RunAllocations, FramesOfARunAllocateNothing) {
    // Runs of each kind first (complete, revived): they fill the pools the counted runs reuse.
    const std::string warmUp =
        "wait 2.5\npress PopUpDailyReward/Close\nwait 0.5\n"
        // The debug view shown and hidden again: hidden, it costs the frames nothing.
        "key f1 press\nwait 1\nkey f1 press\n"
        "press MainMenu/Play\ndrive perfect\nwait 1.5\npress GameOver/NoThanks\nwait 3\n"
        "ads ready\npress MainMenu/Play\ndrive miss\nwait 2.5\npress PopUpRevive/WatchVideo\nwait 3\n"
        "drive perfect\nwait 1.5\npress GameOver/NoThanks\nwait 3\n"
        "press MainMenu/Play\nwait 1.5\n";
    sim::SimOptions options;
    options.dataDirectory = std::string(BRELLOW_ASSET_DIR) + "/data";
    std::ostringstream out, err;
    sim::SimRunner runner(options, out, err);
    ASSERT_EQ(runner.Run(warmUp), 0) << err.str();
    brellow::Game& game = *runner.game();
    const brellow::GameParts& parts = game.parts();
    const auto behaviourIs = [&](brellow::BehaviourType type) {
        return [&parts, type] { return parts.busBehaviourManager->GetCurrentBehaviour() == type; };
    };
    const auto screenIs = [&](std::string_view screen) {
        return [&parts, screen] { return parts.viewController->CurrentScreenName() == screen; };
    };

    // A perfect run: every shift and obstacle, up to the final stop.
    const FrameCounts driving = PlayCounting(game, sim::DrivePolicy::Perfect, behaviourIs(brellow::BehaviourType::Stop));
    EXPECT_GT(driving.frames, 100);
    EXPECT_EQ(driving.allocating, "");
    // Not counted: the end of the run, the game-over screen, the way back.
    PlayCounting(game, sim::DrivePolicy::Perfect, screenIs("GameOver"));
    ASSERT_EQ(game.FindElement("GameOver/NoThanks")->GetComponent<engine::Button>()->Click(), engine::PressResult::Clicked);
    PlayCounting(game, sim::DrivePolicy::Miss, screenIs("MainMenu"));
    PlayCounting(game, sim::DrivePolicy::Miss, [&game] { return game.scene().ButtonsRespond(); });

    // A missed shift: braking, the failure, the smoke, the revive offer.
    ASSERT_EQ(game.FindElement("MainMenu/Play")->GetComponent<engine::Button>()->Click(), engine::PressResult::Clicked);
    PlayCounting(game, sim::DrivePolicy::Miss, behaviourIs(brellow::BehaviourType::Acceleration));
    engine::GameObject* revive = game.FindElement("PopUpRevive/WatchVideo");
    const auto offered = [revive] { return revive->GetComponent<engine::Button>()->CanPress() == engine::PressResult::Clicked; };
    const FrameCounts failing = PlayCounting(game, sim::DrivePolicy::Miss, offered);
    EXPECT_GT(failing.frames, 120);
    EXPECT_EQ(failing.allocating, "");

    // The video watched: the countdown, the restart and the top-gear run up to the stop.
    ASSERT_EQ(revive->GetComponent<engine::Button>()->Click(), engine::PressResult::Clicked);
    // Not counted: the frame in which the stand-in video's outcome arrives (the ad's log line).
    game.scene().RunFrame(kFrame);
    const FrameCounts revived = PlayCounting(game, sim::DrivePolicy::Perfect, behaviourIs(brellow::BehaviourType::Stop));
    EXPECT_GT(revived.frames, 180);
    EXPECT_LT(revived.frames, 3600) << "the revived run reaches its stop";
    EXPECT_EQ(revived.allocating, "");
}

// The first run after a start has no earlier run to have filled the pools:
// its start (the tick lists), its first vibrating shift and its driving
// allocate nothing either; only the frame that reaches the stop may (it
// builds the last station: the run's end).
TEST(RunAllocations, TheFirstRunAfterAStartAllocatesNothingBeforeItsStop) {
    sim::SimOptions options;
    options.dataDirectory = std::string(BRELLOW_ASSET_DIR) + "/data";
    std::ostringstream out, err;
    sim::SimRunner runner(options, out, err);
    ASSERT_EQ(runner.Run("wait 2.5\npress PopUpDailyReward/Close\nwait 0.5\n"), 0) << err.str();
    brellow::Game& game = *runner.game();
    const brellow::GameParts& parts = game.parts();
    ASSERT_EQ(game.FindElement("MainMenu/Play")->GetComponent<engine::Button>()->Click(), engine::PressResult::Clicked);
    const auto behaviourIs = [&parts](brellow::BehaviourType type) {
        return [&parts, type] { return parts.busBehaviourManager->GetCurrentBehaviour() == type; };
    };
    // The frames of the run's start, while the bus still stands.
    const FrameCounts start = PlayCounting(game, sim::DrivePolicy::Perfect, behaviourIs(brellow::BehaviourType::Acceleration));
    EXPECT_GT(start.frames, 0);
    EXPECT_EQ(start.allocating, "");
    const FrameCounts first = PlayCounting(game, sim::DrivePolicy::Perfect, behaviourIs(brellow::BehaviourType::Stop));
    EXPECT_GT(first.frames, 100);
    ASSERT_LT(first.frames, 3600) << "the first run reaches its stop";
    const std::string stopFrame = "frame " + std::to_string(game.scene().time().frameCount) + ": ";
    EXPECT_TRUE(first.allocating.empty() || first.allocating.rfind(stopFrame, 0) == 0) << first.allocating;
    EXPECT_EQ(first.allocating.find('\n'), first.allocating.empty() ? std::string::npos : first.allocating.size() - 1)
        << "frames before the stop allocated:\n" << first.allocating;
}

}  // namespace
