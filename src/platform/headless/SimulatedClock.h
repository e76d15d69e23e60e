// Wall clock of headless runs: it stands still until the game loop advances
// it by each frame's time or a scenario sets or shifts it. Local time
// follows the process's TZ like the real clock.
#pragma once

#include "engine/WallClock.h"

namespace platform {

class SimulatedClock final : public engine::WallClock {
public:
    /// Starts at the local time `start`.
    explicit SimulatedClock(const engine::LocalDateTime& start);

    [[nodiscard]] std::int64_t NowUtcMicros() const override { return nowUtcMicros_; }
    [[nodiscard]] engine::LocalDateTime ToLocal(std::int64_t utcMicros) const override;
    [[nodiscard]] std::int64_t FromLocal(const engine::LocalDateTime& local) const override;

    /// Moves on by a frame's time in microseconds; never backwards.
    void Advance(std::int64_t micros);
    /// Moves on by a frame of `seconds` as a recorded session's clock does (FrameMicros).
    void AdvanceFrame(double seconds);
    /// Jumps to the local time `local` (a scenario's `clock 2026-12-23T09:30`).
    void Set(const engine::LocalDateTime& local);
    /// Moves by a signed number of microseconds (a scenario's `clock -2h`);
    /// false, and not moved, when that leaves the years 1 to 9999.
    bool Shift(std::int64_t micros);

private:
    std::int64_t nowUtcMicros_ = 0;
};

}  // namespace platform
