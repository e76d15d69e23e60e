// Where the replay of the run in progress comes from: the front end's run
// recorder, which writes each run as a brellow-sim script of its own.
#pragma once

#include <optional>
#include <string>

namespace platform {

class RunReplays {
public:
    virtual ~RunReplays() = default;

    /// Ends the recording of the run in progress here, inside the frame that
    /// reports its score, and returns the script that replays it up to this
    /// frame; nothing when no run is being recorded.
    [[nodiscard]] virtual std::optional<std::string> TakeRunReplay() = 0;
};

}  // namespace platform
