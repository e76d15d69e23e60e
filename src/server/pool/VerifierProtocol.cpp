/*
 * Frames a replay for a worker's pipe and turns a VerifierAnswer into a JSON line and back, where
 * the keys and types EncodeAnswer writes are those DecodeAnswer insists on, so both must change
 * together.
 */
#include "server/pool/VerifierProtocol.h"

#include <nlohmann/json.hpp>

namespace server {

std::string EncodeRequest(std::string_view replay) {
    // The count is in bytes, so the replay's own line breaks need no escaping: abc goes out as 3,
    // a line break, then abc.
    std::string request = std::to_string(replay.size()) + "\n";
    request += replay;
    return request;
}

std::string EncodeAnswer(const VerifierAnswer& answer) {
    nlohmann::json line = {{"error", answer.error},
                           {"reported", answer.reported},
                           {"frames", answer.frames},
                           {"cpuMicros", answer.cpuMicros},
                           {"contentHash", answer.contentHash}};
    // Replays are client text: an error quoting a broken byte must not break the line.
    return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

std::optional<VerifierAnswer> DecodeAnswer(std::string_view line) {
    // With exceptions off, text that is not JSON parses to a discarded value, which is no object,
    // so the next check turns it away too.
    const nlohmann::json json = nlohmann::json::parse(line, nullptr, false);
    if (!json.is_object()) return std::nullopt;
    const auto error = json.find("error");
    const auto reported = json.find("reported");
    const auto frames = json.find("frames");
    const auto cpu = json.find("cpuMicros");
    const auto content = json.find("contentHash");
    if (error == json.end() || !error->is_string() || reported == json.end() || !reported->is_array() ||
        frames == json.end() || !frames->is_number_integer() || cpu == json.end() || !cpu->is_number_integer() ||
        content == json.end() || !content->is_string())
        return std::nullopt;
    VerifierAnswer answer;
    answer.error = error->get<std::string>();
    for (const auto& score : *reported) {
        // One score that is not an integer, such as 1.5, voids the whole answer.
        if (!score.is_number_integer()) return std::nullopt;
        answer.reported.push_back(score.get<std::int64_t>());
    }
    answer.frames = frames->get<long long>();
    answer.cpuMicros = cpu->get<std::int64_t>();
    answer.contentHash = content->get<std::string>();
    return answer;
}

}  // namespace server
