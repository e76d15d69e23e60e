// The desktop's analytics sink: an append-only file of JSON lines, one per
// event, flushed as written. A file that cannot be written is reported
// once; the events are then dropped (analytics failures never reach the game).
#pragma once

#include "platform/services/AnalyticsSink.h"

#include <filesystem>
#include <fstream>
#include <string_view>

namespace platform {

class JsonLineLog final : public AnalyticsSink {
public:
    /// Opens `path` for appending (creating it, not its folder); an empty
    /// path keeps nothing (a session without an analytics file).
    explicit JsonLineLog(std::filesystem::path path);

    void Append(std::string_view line) override;

    [[nodiscard]] const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
    std::ofstream out_;
    bool reported_ = false;
};

}  // namespace platform
