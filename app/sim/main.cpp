// brellow-sim: the game with no window, driven by a scenario script.
#include "sim/SimOptions.h"
#include "sim/SimRunner.h"

#include <fstream>
#include <iostream>
#include <sstream>

int main(int argc, char** argv) {
    std::string error;
    const auto options = sim::ParseSimOptions(argc, argv, error);
    if (!options) {
        std::cerr << error << "\n" << sim::SimUsage() << "\n";
        return 2;
    }
    std::ifstream file(options->scriptPath, std::ios::binary);
    if (!file) {
        std::cerr << "cannot read the script " << options->scriptPath << "\n";
        return 2;
    }
    std::stringstream script;
    script << file.rdbuf();
    sim::SimRunner runner(*options, std::cout, std::cerr);
    return runner.Run(script.str());
}
