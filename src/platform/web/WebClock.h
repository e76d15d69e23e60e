// The real wall clock in the browser's time zone. The C library's TZ in the
// module is not the browser's, so local conversions go through JS Date.
#pragma once

#include "engine/WallClock.h"

namespace platform {

class WebClock final : public engine::WallClock {
public:
    [[nodiscard]] std::int64_t NowUtcMicros() const override;
    [[nodiscard]] engine::LocalDateTime ToLocal(std::int64_t utcMicros) const override;
    /// Out-of-range fields carry over; a time a clock change skips moves
    /// forward by the change, a repeated one takes its earlier moment (JS Date's rules).
    [[nodiscard]] std::int64_t FromLocal(const engine::LocalDateTime& local) const override;
};

}  // namespace platform
