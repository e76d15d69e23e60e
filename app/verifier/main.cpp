// brellow-verifier: one worker of the score server's verifier pool. Reads
// replays on standard input (each its length on a line, then its bytes),
// plays each with the headless game and answers one JSON line per replay on
// standard output. Ends at the end of its input.
#include "server/pool/VerifierProtocol.h"
#include "server/replay/ReplayCheck.h"

#include "engine/Log.h"

#include <time.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

namespace {

std::int64_t CpuMicros() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1'000'000 + now.tv_nsec / 1000;
}

// The game's informational lines ("Reported score successfully") on every
// replay would bury the server's log; its warnings and errors stay.
class WorkerLog final : public engine::LogSink {
public:
    void Write(engine::LogLevel level, std::string_view line) override {
        if (level == engine::LogLevel::Info) return;
        std::cerr << "brellow-verifier: " << line << "\n";
    }
};

// The longest replay a worker takes; the server refuses larger bodies long before.
constexpr std::size_t kMaxReplayBytes = 16u << 20;

}  // namespace

int main(int argc, char** argv) {
    std::string dataDirectory = std::string(BRELLOW_ASSET_DIR) + "/data";
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--data") == 0 && i + 1 < argc) {
            dataDirectory = argv[++i];
        } else {
            std::cerr << "usage: brellow-verifier [--data DIR]  (replays on standard input)\n";
            return 2;
        }
    }
    WorkerLog log;
    engine::Log::SetSink(&log);
    std::ios::sync_with_stdio(false);
    const server::ReplayLimits limits;
    std::string header;
    std::string replay;
    while (std::getline(std::cin, header)) {
        std::size_t length = 0;
        const auto parsed = std::from_chars(header.data(), header.data() + header.size(), length);
        if (parsed.ec != std::errc() || parsed.ptr != header.data() + header.size() || length > kMaxReplayBytes) {
            std::cerr << "brellow-verifier: a request must begin with its length, not \"" << header.substr(0, 40) << "\"\n";
            return 2;
        }
        replay.resize(length);
        if (!std::cin.read(replay.data(), static_cast<std::streamsize>(length))) return 2;

        const std::int64_t before = CpuMicros();
        const server::ReplayResult result = server::CheckReplay(replay, dataDirectory, limits);
        server::VerifierAnswer answer{result.error, result.reported, result.frames, CpuMicros() - before,
                                      result.contentHash};
        std::cout << server::EncodeAnswer(answer) << std::flush;
    }
    return 0;
}
