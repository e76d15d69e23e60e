// brellow-sim: the game with no window, driven by a scenario script.
#include "sim/SimOptions.h"
#include "sim/SimRunner.h"

#include "engine/ReadFile.h"

#include <iostream>

// Exits with 2 when the options do not parse or the script cannot be read, both before a runner
// exists; otherwise the exit status is whatever the runner returns for the script.
int main(int argc, char** argv) {
    std::string error;
    const auto options = sim::ParseSimOptions(argc, argv, error);
    if (!options) {
        std::cerr << error << "\n" << sim::SimUsage() << "\n";
        return 2;
    }
    std::string script;
    if (!engine::ReadFile(options->scriptPath, script)) {
        std::cerr << "cannot read the script " << options->scriptPath << "\n";
        return 2;
    }
    sim::SimRunner runner(*options, std::cout, std::cerr);
    return runner.Run(script);
}
