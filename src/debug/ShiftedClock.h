// A wall clock ahead of another by a set amount: the QA tools' "next day"
// moves the game's clock on as a player's phone would a day later.
#pragma once

#include "engine/WallClock.h"

namespace debug {

class ShiftedClock final : public engine::WallClock {
public:
    /// `inner` must outlive this clock.
    explicit ShiftedClock(const engine::WallClock& inner) : inner_(inner) {}

    void Advance(std::int64_t micros) { shiftMicros_ += micros; }
    [[nodiscard]] std::int64_t shiftMicros() const { return shiftMicros_; }

    [[nodiscard]] std::int64_t NowUtcMicros() const override { return inner_.NowUtcMicros() + shiftMicros_; }
    [[nodiscard]] engine::LocalDateTime ToLocal(std::int64_t utcMicros) const override { return inner_.ToLocal(utcMicros); }
    [[nodiscard]] std::int64_t FromLocal(const engine::LocalDateTime& local) const override {
        return inner_.FromLocal(local);
    }

private:
    const engine::WallClock& inner_;
    std::int64_t shiftMicros_ = 0;
};

}  // namespace debug
