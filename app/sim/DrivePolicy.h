// The tap policies of `drive`: when a scripted player taps during a run.
#pragma once

#include <optional>
#include <string_view>

namespace brellow {
struct GameParts;
}

namespace sim {

enum class DrivePolicy { Perfect, Early, Late, Miss };

[[nodiscard]] std::optional<DrivePolicy> ParseDrivePolicy(std::string_view name);

/// Decides, between frames, whether the coming frame carries a tap.
class DriveDecider {
public:
    explicit DriveDecider(DrivePolicy policy) : policy_(policy) {}

    /// `stepsLastFrame` / `stepsNextFrame`: fixed steps of the frame just run
    /// and of the coming one.
    [[nodiscard]] bool TapNextFrame(const brellow::GameParts& parts, int stepsLastFrame, int stepsNextFrame);

private:
    DrivePolicy policy_;
    float lastFill_ = -1.0f;  // gauge fill after the frame before, while a window stayed open
    float perStep_ = 0.0f;    // the fill's change per fixed step in this window, once seen
};

}  // namespace sim
