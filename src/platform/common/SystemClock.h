// The real wall clock, in the process's time zone (TZ).
#pragma once

#include "engine/WallClock.h"

namespace platform {

class SystemClock final : public engine::WallClock {
public:
    [[nodiscard]] std::int64_t NowUtcMicros() const override;
    [[nodiscard]] engine::LocalDateTime ToLocal(std::int64_t utcMicros) const override;
    [[nodiscard]] std::int64_t FromLocal(const engine::LocalDateTime& local) const override;
};

}  // namespace platform
