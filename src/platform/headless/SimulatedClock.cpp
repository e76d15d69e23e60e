/*
 * Keeps the time as one count of UTC microseconds, which Set replaces, Advance and AdvanceFrame
 * move forward, and Shift moves either way within a checked range.
 */
#include "platform/headless/SimulatedClock.h"

#include "platform/common/FrameClock.h"
#include "platform/common/LocalTime.h"

#include <cassert>

namespace platform {

SimulatedClock::SimulatedClock(const engine::LocalDateTime& start) { Set(start); }

engine::LocalDateTime SimulatedClock::ToLocal(std::int64_t utcMicros) const { return UtcMicrosToLocal(utcMicros); }

std::int64_t SimulatedClock::FromLocal(const engine::LocalDateTime& local) const { return LocalToUtcMicros(local); }

void SimulatedClock::Advance(std::int64_t micros) {
    // With NDEBUG the assert is gone, and the test below still ignores a negative step.
    assert(micros >= 0 && "frame time is never negative");
    if (micros > 0) nowUtcMicros_ += micros;
}

bool SimulatedClock::Shift(std::int64_t micros) {
    std::int64_t moved = 0;
    // Worked out in `moved` first, so a refused shift leaves the clock as it was.
    if (__builtin_add_overflow(nowUtcMicros_, micros, &moved) || moved < kEarliestUtcMicros || moved > kLatestUtcMicros) {
        return false;
    }
    nowUtcMicros_ = moved;
    return true;
}

void SimulatedClock::AdvanceFrame(double seconds) { Advance(FrameMicros(seconds)); }

void SimulatedClock::Set(const engine::LocalDateTime& local) { nowUtcMicros_ = LocalToUtcMicros(local); }

}  // namespace platform
