// Minutes since a moment saved in the protected store.
#pragma once

#include <string_view>

namespace engine {
class WallClock;
}

namespace brellow {

class TimeTillGameExit {
public:
    explicit TimeTillGameExit(const engine::WallClock& clock) : clock_(clock) {}

    /// Minutes of local wall time from the date saved under `prefName` to now;
    /// negative when the clock was set back. 0 (and a warning) when nothing
    /// readable is saved there: callers check the key first.
    [[nodiscard]] double CalculateTime(std::string_view prefName) const;

private:
    const engine::WallClock& clock_;
};

}  // namespace brellow
