/*
 * Splits a scenario command line into the runner's arguments and the window's size, then plays the
 * script in a real window. TakeScenarioArgs decides whether this mode applies at all, and its two
 * results go straight into RunScenario. That checks the arguments and reads the script before it
 * opens a window, so a bad command line never flashes one up.
 */
#include "desktop/ScenarioRun.h"

#include "desktop/DesktopOptions.h"
#include "desktop/ExitCodes.h"
#include "desktop/GameWindow.h"
#include "desktop/WindowFrontEnd.h"
#include "sim/SimOptions.h"
#include "sim/SimRunner.h"

#include "engine/ReadFile.h"

#include <cstring>
#include <iostream>

namespace desktop {

// Copies the pointers, not the strings, so argv must outlive `simArgs`. For example `brellow
// --scenario a.txt --size 800x600` leaves {brellow, a.txt} and sets `size` to "800x600"; without
// --size, `size` keeps the caller's value.
bool TakeScenarioArgs(int argc, char** argv, std::vector<const char*>& simArgs, const char*& size) {
    bool scenario = false;
    simArgs.assign(argv, argv + argc);
    for (auto it = simArgs.begin(); it != simArgs.end(); ++it) {
        if (std::strcmp(*it, "--scenario") == 0) {
            simArgs.erase(it);
            scenario = true;
            break;
        }
    }
    for (auto it = simArgs.begin(); scenario && it != simArgs.end(); ++it) {
        // A --size at the very end has no value to take, so it stays in the list for the runner's
        // parser.
        if (std::strcmp(*it, "--size") == 0 && it + 1 != simArgs.end()) {
            size = *(it + 1);
            simArgs.erase(it, it + 2);
            break;
        }
    }
    return scenario;
}

int RunScenario(const std::vector<const char*>& simArgs, const char* size) {
    std::string error;
    const auto options = sim::ParseSimOptions(static_cast<int>(simArgs.size()), simArgs.data(), error);
    platform::WindowOptions windowOptions;
    if (!options || (size && !ParseWindowSize(size, windowOptions.width, windowOptions.height, error))) {
        std::cerr << "brellow: " << error << "\nusage: brellow --scenario FILE [--size WIDTHxHEIGHT] [the options of brellow-sim]\n";
        return kExitUsage;
    }
    std::string script;
    if (!engine::ReadFile(options->scriptPath, script)) {
        std::cerr << "brellow: cannot read the script " << options->scriptPath << "\n";
        return kExitUsage;
    }
    int exitCode = 0;
    auto window = OpenGameWindow(windowOptions, exitCode);
    if (!window) return exitCode;
    auto renderer = render::Renderer::Start({});
    if (!FinishRenderer(*renderer)) return kExitGraphics;
    // Holds references to the window and the renderer, so it is declared after both and destroyed
    // before them.
    WindowFrontEnd frontEnd(*window, *renderer);
    sim::SimRunner runner(*options, std::cout, std::cerr, &frontEnd);
    return runner.Run(script);
}

}  // namespace desktop
