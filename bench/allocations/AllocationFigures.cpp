// Heap allocations per frame of the headless game, frame by frame: a minute
// in the idle menu, then three run cycles (play pressed, perfect shifts, the
// game-over screen, no thanks, the menu ready again). Prints each phase's
// frames, the frames that allocate with the screen and the bus's behaviour
// in them, and the totals.
//   brellow_allocations
// Exit 1 when a phase cannot be played through.
#include "sim/DrivePolicy.h"
#include "sim/SimRunner.h"
#include "support/AllocationCounter.h"

#include "game/driving/BehaviourType.h"
#include "game/driving/BusBehaviourManager.h"
#include "game/flow/ViewController.h"
#include "game/scene/GameParts.h"

#include "engine/Ui.h"

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr double kFrame = 1.0 / 60.0;

struct Phase {
    std::string name;
    long long frames = 0;
    std::map<long long, std::size_t> allocating;  // frame number -> allocations
    std::map<long long, std::string> states;      // frame number -> "screen, behaviour"
};

// Frames with a tap policy until `done()` holds or `limit` frames have run.
bool Play(brellow::Game& game, sim::DrivePolicy policy, const std::function<bool()>& done, long long limit,
          Phase& phase) {
    engine::Scene& scene = game.scene();
    sim::DriveDecider decider(policy);
    for (long long i = 0; i < limit; ++i) {
        if (done()) return true;
        const bool tap = decider.TapNextFrame(game.parts(), scene.fixedStepsLastFrame(), scene.FixedStepsFor(kFrame));
        std::size_t allocations = 0;
        {
            testing_support::AllocationCounter counter;
            if (tap) scene.input().PointerPressed({540, 960});
            scene.RunFrame(kFrame);
            if (tap) scene.input().PointerReleased({540, 960});
            allocations = counter.Count();
        }
        ++phase.frames;
        if (allocations) {
            phase.allocating[scene.time().frameCount] = allocations;
            phase.states[scene.time().frameCount] =
                std::string(game.parts().viewController->CurrentScreenName()) + ", " +
                std::string(brellow::ToString(game.parts().busBehaviourManager->GetCurrentBehaviour()));
        }
    }
    return done();
}

bool Click(brellow::Game& game, const char* path) {
    engine::GameObject* element = game.FindElement(path);
    return element && element->GetComponent<engine::Button>()->Click() == engine::PressResult::Clicked;
}

}  // namespace

int main() {
    sim::SimOptions options;
    options.dataDirectory = std::string(BRELLOW_ASSET_DIR) + "/data";
    std::ostringstream out, err;
    auto runner = std::make_unique<sim::SimRunner>(options, out, err);
    if (runner->Run("wait 2.5\npress PopUpDailyReward/Close\nwait 0.5\n") != 0) {
        std::fprintf(stderr, "brellow_allocations: %s", err.str().c_str());
        return 1;
    }
    brellow::Game& game = *runner->game();
    const brellow::GameParts& parts = game.parts();
    const auto screenIs = [&parts](std::string_view screen) {
        return [&parts, screen] { return parts.viewController->CurrentScreenName() == screen; };
    };
    const auto never = [] { return false; };

    std::vector<Phase> phases;
    phases.push_back({"idle menu, 60 s"});
    Play(game, sim::DrivePolicy::Miss, never, 3600, phases.back());
    for (int cycle = 1; cycle <= 3; ++cycle) {
        phases.push_back({"run cycle " + std::to_string(cycle)});
        Phase& phase = phases.back();
        const bool played = Click(game, "MainMenu/Play") &&
                            Play(game, sim::DrivePolicy::Perfect, screenIs("GameOver"), 7200, phase) &&
                            Click(game, "GameOver/NoThanks") &&
                            Play(game, sim::DrivePolicy::Miss, screenIs("MainMenu"), 600, phase) &&
                            Play(game, sim::DrivePolicy::Miss, [&game] { return game.scene().ButtonsRespond(); }, 600,
                                 phase);
        if (!played) {
            std::fprintf(stderr, "brellow_allocations: run cycle %d could not be played through\n", cycle);
            return 1;
        }
    }
    for (const Phase& phase : phases) {
        std::size_t total = 0;
        for (const auto& [frame, count] : phase.allocating) total += count;
        std::printf("%s: %lld frames, %zu allocate, %zu allocations in all\n", phase.name.c_str(), phase.frames,
                    phase.allocating.size(), total);
        for (const auto& [frame, count] : phase.allocating) {
            std::printf("  frame %lld: %zu (%s)\n", frame, count, phase.states.at(frame).c_str());
        }
    }
    return 0;
}
