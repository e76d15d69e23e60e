// brellow-balance: plays player profiles over calendar days against the real
// game, in process, and writes the time series, plots and report.
#include "balance/BalanceOptions.h"
#include "balance/BalanceReport.h"
#include "balance/ProfileProcesses.h"

#include "engine/Log.h"

#include <chrono>
#include <cstdio>
#include <iostream>

namespace {

// The services' adapters report every score; only trouble is worth a line here.
class QuietLog final : public engine::LogSink {
public:
    void Write(engine::LogLevel level, std::string_view line) override {
        if (level != engine::LogLevel::Info) std::cerr << line << "\n";
    }
};

}  // namespace

int main(int argc, char** argv) {
    // The log is handed a pointer, so the sink has to stay alive while anything logs; as the first
    // local of main it is destroyed last.
    QuietLog log;
    engine::Log::SetSink(&log);
    std::string error;
    const auto options = balance::ParseBalanceOptions(argc, argv, error);
    if (!options) {
        std::cerr << error << "\n" << balance::BalanceUsage() << "\n";
        // Exit status 2 means bad options or profiles, found before anything is played; 1 means
        // that playing or writing the report failed.
        return 2;
    }
    brellow::data::DataErrors errors;
    std::vector<balance::Profile> profiles = balance::LoadProfilesFile(options->profilesPath, errors);
    if (!errors.empty()) {
        std::cerr << "the profiles are broken:\n" << errors.Report();
        return 2;
    }
    if (!balance::KeepProfiles(profiles, options->only, error)) {
        std::cerr << error << "\n";
        return 2;
    }

    // A steady clock is not moved by changes to the system time. Only the playing is timed:
    // loading the profiles and writing the report fall outside.
    const auto began = std::chrono::steady_clock::now();
    std::vector<balance::Timeline> timelines;
    if (!balance::PlayProfiles(profiles, {options->dataDirectory, options->seed, options->days}, timelines, error)) {
        std::cerr << error << "\n";
        return 1;
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    double simulated = 0;
    for (const balance::Timeline& t : timelines) simulated += t.simulatedSeconds;

    if (!balance::WriteReport(timelines, options->outputDirectory, error)) {
        std::cerr << error << "\n";
        return 1;
    }
    // The last figure is the speed-up over real time: 36000 s simulated in 12 s of wall time print
    // as 3000.
    std::printf("%zu profiles x %d days: %.0f s of play simulated in %.2f s (%.0f simulated s per wall s)\n",
                timelines.size(), options->days, simulated, wall, simulated / wall);
    std::printf("report: %s/report.md\n", options->outputDirectory.c_str());
    return 0;
}
