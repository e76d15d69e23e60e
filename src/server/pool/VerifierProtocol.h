// What the score server and a verifier worker say over the worker's pipes.
// A request is the replay's length in bytes on a line, then the replay; the
// answer is one JSON line. The worker never reads past a request's end.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace server {

/// A verifier's answer about one replay.
struct VerifierAnswer {
    std::string error;                   ///< why the replay is not a valid run; empty when it played
    std::vector<std::int64_t> reported;  ///< scores the game reported to the leaderboard, in order
    long long frames = 0;
    std::int64_t cpuMicros = 0;          ///< CPU the worker spent on it
    std::string contentHash;             ///< what the replay plays (ReplayContentHash); empty when refused
};

[[nodiscard]] std::string EncodeRequest(std::string_view replay);
/// The answer as one line, line break included.
[[nodiscard]] std::string EncodeAnswer(const VerifierAnswer& answer);
/// Nothing when `line` is not an answer.
[[nodiscard]] std::optional<VerifierAnswer> DecodeAnswer(std::string_view line);

}  // namespace server
