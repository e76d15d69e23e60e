// The debug view's last trace lines: an event recorder that keeps the newest
// kLines events in fixed buffers (nothing allocated per event) and passes
// every event on to the recorder that was there before it.
#pragma once

#include "engine/Services.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace debug {

class TraceTail final : public engine::EventRecorder {
public:
    static constexpr int kLines = 6;

    /// `next` receives every event too; may be null. `frame` is read at each event.
    void Listen(engine::EventRecorder* next, const std::int64_t* frame);
    [[nodiscard]] engine::EventRecorder* next() const { return next_; }

    void Record(std::string_view kind, std::string_view name) override;
    void Record(std::string_view kind, std::string_view name, double value) override;
    void RecordSound(std::string_view clip, std::string_view channel, float pitch, float volume) override;

    /// The lines, oldest first, one a line, into `out` (NUL-terminated, cut to fit).
    void Write(char* out, std::size_t size) const;

private:
    void Keep(std::string_view kind, std::string_view name, const double* value);

    engine::EventRecorder* next_ = nullptr;
    const std::int64_t* frame_ = nullptr;
    std::array<std::array<char, 72>, kLines> lines_{};
    int count_ = 0;
    int newest_ = -1;
};

}  // namespace debug
