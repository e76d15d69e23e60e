// A wall clock that moves only with the frames it is given and the jumps it
// is told of, over another clock's time zone. A recorded session runs on it,
// so the game reads exactly the times its replay in brellow-sim will read.
#pragma once

#include "engine/WallClock.h"

#include <cstdint>

namespace platform {

/// Microseconds a frame of `seconds` moves a frame-driven clock: the one rule
/// shared by recorded sessions and the headless runner's time steps.
[[nodiscard]] std::int64_t FrameMicros(double seconds);

class FrameClock final : public engine::WallClock {
public:
    /// Starts at `startUtcMicros`; `zone` (kept, must outlive this) converts to local time.
    FrameClock(const engine::WallClock& zone, std::int64_t startUtcMicros) : zone_(zone), nowUtcMicros_(startUtcMicros) {}

    [[nodiscard]] std::int64_t NowUtcMicros() const override { return nowUtcMicros_; }
    [[nodiscard]] engine::LocalDateTime ToLocal(std::int64_t utcMicros) const override { return zone_.ToLocal(utcMicros); }
    [[nodiscard]] std::int64_t FromLocal(const engine::LocalDateTime& local) const override { return zone_.FromLocal(local); }

    void AdvanceFrame(double seconds) { nowUtcMicros_ += FrameMicros(seconds); }
    /// Moves by a signed number of microseconds (time spent paused).
    void Shift(std::int64_t micros) { nowUtcMicros_ += micros; }

private:
    const engine::WallClock& zone_;
    std::int64_t nowUtcMicros_;
};

}  // namespace platform
