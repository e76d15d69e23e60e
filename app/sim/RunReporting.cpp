/*
 * Puts a run recorder and a leaderboard that uses it between the game and the local services for
 * as long as the object lives. The destructor clears the services' leaderboard pointer before
 * leaderboard_ itself is destroyed.
 */
#include "sim/RunReporting.h"

#include <fstream>
#include <memory>
#include <ostream>

namespace sim {

RunReporting::RunReporting(const brellow::PrefsKeys& keys, platform::LocalServices& services, std::string origin,
                           engine::EventRecorder* next, platform::ReplayedLeaderboard::Sink sink)
    : services_(services),
      recorder_(keys, services, std::move(origin)),
      leaderboard_(services.leaderboard(), recorder_, std::move(sink)) {
    recorder_.SetNext(next);
    services_.UseLeaderboard(&leaderboard_);
}

RunReporting::~RunReporting() { services_.UseLeaderboard(nullptr); }

platform::ReplayedLeaderboard::Sink RunFiles(std::filesystem::path directory, std::ostream& messages) {
    // The count is shared, so copies of the sink continue one numbering.
    auto written = std::make_shared<int>(0);
    return [directory = std::move(directory), &messages, written](std::int64_t score, std::string replay) {
        const std::filesystem::path file = directory / ("run-" + std::to_string(++*written) + ".txt");
        std::ofstream out(file);
        out << replay;
        // The flush also reveals a failed open or write.
        if (out.flush()) {
            messages << "run " << *written << " reported " << score << ": its replay is " << file.string() << "\n";
        } else {
            messages << "run " << *written << " reported " << score << ": cannot write " << file.string() << "\n";
        }
    };
}

}  // namespace sim
