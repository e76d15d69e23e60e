// brellow: the game in a desktop window (exit codes: desktop/ExitCodes.h).
#include "desktop/DesktopBackEnds.h"
#include "desktop/DesktopOptions.h"
#include "desktop/ExitCodes.h"
#include "desktop/GameWindow.h"
#include "desktop/ScenarioRun.h"
#include "desktop/WindowLoop.h"
#include "sim/StateDump.h"

#include "host/GameHost.h"
#include "render/Renderer.h"

#include <iostream>
#include <vector>

namespace {

/// The options, or the exit code: 0 after --help, kExitUsage after a fault.
std::optional<desktop::DesktopOptions> ReadOptions(int argc, char** argv, int& exitCode) {
    std::string error;
    auto options = desktop::ParseDesktopOptions(argc, argv, error);
    if (!options) {
        // An empty `error` with no options means --help: the usage is printed alone and the code
        // is 0.
        if (!error.empty()) std::cerr << "brellow: " << error << "\n";
        std::cerr << desktop::DesktopUsage() << "\n";
        exitCode = error.empty() ? 0 : desktop::kExitUsage;
    }
    return options;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<const char*> simArgs;
    const char* size = nullptr;
    // Comes first, because a scenario's command line belongs to the runner's parser and
    // ReadOptions would judge it by other rules.
    if (desktop::TakeScenarioArgs(argc, argv, simArgs, size)) return desktop::RunScenario(simArgs, size);
    int exitCode = 0;
    const auto options = ReadOptions(argc, argv, exitCode);
    if (!options) return exitCode;

    platform::WindowOptions windowOptions;
    windowOptions.width = options->width;
    windowOptions.height = options->height;
    // The window comes before the renderer, whose OpenGL calls need its context, and being
    // declared first it is also destroyed last.
    auto window = desktop::OpenGameWindow(windowOptions, exitCode);
    if (!window) return exitCode;
    // Its shaders compile while the game reads its data and builds its scene.
    auto renderer = render::Renderer::Start({});
    auto backEnds = desktop::DesktopBackEnds::Open(*options);
    if (!backEnds) return desktop::kExitUsage;
    std::string error;
    auto host = host::GameHost::Start(backEnds->engine(), backEnds->services(), options->dataDirectory, error);
    if (!host) {
        std::cerr << "brellow: the game data is broken:\n" << error;
        return desktop::kExitUsage;
    }
    // Collects the result of the compiling begun before the data was read; it must succeed before
    // the loop draws.
    if (!desktop::FinishRenderer(*renderer)) return desktop::kExitGraphics;
    renderer->particles().Follow(host->game().data().effects);
    host->scene().SetFrameObserver(renderer.get());
    if (options->watch) host->WatchData(options->dataDirectory);
    sim::RecordedSession* session = backEnds->session();
    // Attached before the loop is built, since WindowLoop's constructor already reports the
    // window's size to the recording.
    if (session) session->Attach(host->scene());
    backEnds->Attach(*host);

    // The loop is a temporary and ends with this statement, so the references it holds to the
    // window, host and back ends cannot outlast them. A lost context also returns here, so the
    // clean-up below still runs.
    exitCode = desktop::WindowLoop(*window, *renderer, *host, *backEnds, *options).Run();
    // The dump is taken before End, Detach and Quit, while the game stands as its last frame left
    // it.
    if (session) {
        // The state the replay's last line dumps, to hold it against.
        std::cout << sim::DumpState(host->game(), backEnds->services(), {host->videoShowing(), host->leaderboardShowing()}, 1)
                  << std::endl;
        session->End();
    }
    // Detached while the host is still alive, and before it quits.
    backEnds->Detach();
    host->Quit();
    return exitCode;
}
