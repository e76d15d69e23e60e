// The tap policies of `drive`: when a scripted player taps during a run.
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace engine {
class Random;
}

namespace brellow {
struct GameParts;
}

namespace sim {

enum class DrivePolicy { Perfect, Early, Late, Miss };

[[nodiscard]] std::optional<DrivePolicy> ParseDrivePolicy(std::string_view name);

/// A player who times taps unevenly: the shares of perfect, early, late and
/// missed taps (whole numbers, any scale; at least one above 0).
struct DriveMix {
    std::array<int, 4> shares{};  ///< indexed by DrivePolicy
};

/// Decides, between frames, whether the coming frame carries a tap.
class DriveDecider {
public:
    explicit DriveDecider(DrivePolicy policy) : policy_(policy) {}
    /// Each tap window follows a policy drawn from `mix` with `random` when it
    /// opens; `random` must outlive the decider.
    DriveDecider(const DriveMix& mix, engine::Random& random) : mix_(mix), random_(&random) {}

    /// `stepsLastFrame` / `stepsNextFrame`: fixed steps of the frame just run
    /// and of the coming one.
    [[nodiscard]] bool TapNextFrame(const brellow::GameParts& parts, int stepsLastFrame, int stepsNextFrame);

private:
    [[nodiscard]] DrivePolicy Draw();

    DrivePolicy policy_ = DrivePolicy::Perfect;
    DriveMix mix_;
    engine::Random* random_ = nullptr;  // set for a mixed drive
    float lastFill_ = -1.0f;  // gauge fill after the frame before, while a window stayed open
    float perStep_ = 0.0f;    // the fill's change per fixed step in this window, once seen
};

}  // namespace sim
