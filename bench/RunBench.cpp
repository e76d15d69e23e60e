// A whole run simulated headless: the play button pressed, the bus driven
// with perfect shifts, up to the game-over screen. Reported as simulated
// seconds per wall-clock second; the way back to the menu is not timed.
#include "sim/DrivePolicy.h"
#include "sim/SimRunner.h"

#include "game/flow/ViewController.h"
#include "game/scene/GameParts.h"

#include "engine/Ui.h"

#include <benchmark/benchmark.h>

#include <sstream>
#include <string_view>

namespace {

constexpr double kFrame = 1.0 / 60.0;

void Click(brellow::Game& game, std::string_view path) {
    engine::GameObject* element = game.FindElement(path);
    if (!element || element->GetComponent<engine::Button>()->Click() != engine::PressResult::Clicked) {
        std::abort();  // the scene no longer matches the benchmark's path through it
    }
}

// Frames until the screen shows `screen` (at most two minutes); how many ran.
long long FramesUntil(brellow::Game& game, std::string_view screen, sim::DrivePolicy policy) {
    sim::DriveDecider decider(policy);
    engine::Scene& scene = game.scene();
    long long frames = 0;
    while (game.parts().viewController->CurrentScreenName() != screen && frames < 120 * 60) {
        const bool tap = decider.TapNextFrame(game.parts(), scene.fixedStepsLastFrame(), scene.FixedStepsFor(kFrame));
        if (tap) scene.input().PointerPressed({540, 960});
        scene.RunFrame(kFrame);
        if (tap) scene.input().PointerReleased({540, 960});
        ++frames;
    }
    return frames;
}

void BM_WholeRunPerfect(benchmark::State& state) {
    sim::SimOptions options;
    options.dataDirectory = std::string(BRELLOW_ASSET_DIR) + "/data";
    std::ostringstream out, err;
    sim::SimRunner runner(options, out, err);
    if (runner.Run("wait 2.5\npress PopUpDailyReward/Close\nwait 2\n") != 0) {
        state.SkipWithError(err.str().c_str());
        return;
    }
    brellow::Game& game = *runner.game();
    long long frames = 0;
    for (auto _ : state) {
        Click(game, "MainMenu/Play");
        frames += FramesUntil(game, "GameOver", sim::DrivePolicy::Perfect);
        state.PauseTiming();
        Click(game, "GameOver/NoThanks");
        FramesUntil(game, "MainMenu", sim::DrivePolicy::Miss);
        // The menu locks its buttons for a moment after it comes in.
        for (int i = 0; i < 120; ++i) game.scene().RunFrame(kFrame);
        state.ResumeTiming();
    }
    state.counters["sim_s_per_s"] = benchmark::Counter(static_cast<double>(frames) * kFrame, benchmark::Counter::kIsRate);
    state.counters["frames_per_run"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_WholeRunPerfect)->Unit(benchmark::kMillisecond);

}  // namespace
