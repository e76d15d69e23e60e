// Writes the --trace file: one JSON line per recorded event, stamped with
// the frame and game time in which it happened.
#pragma once

#include "engine/Services.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace sim {

class TraceWriter final : public engine::EventRecorder {
public:
    /// Opens `path` for writing; ok() tells whether that worked.
    explicit TraceWriter(const std::string& path);
    ~TraceWriter() override;
    TraceWriter(const TraceWriter&) = delete;
    TraceWriter& operator=(const TraceWriter&) = delete;

    [[nodiscard]] bool ok() const { return file_ != nullptr; }
    void SetMoment(std::int64_t frame, double time) {
        frame_ = frame;
        time_ = time;
    }

    void Record(std::string_view kind, std::string_view name) override;
    void Record(std::string_view kind, std::string_view name, double value) override;

private:
    void Write(std::string_view kind, std::string_view name, const double* value);
    std::FILE* file_ = nullptr;
    std::int64_t frame_ = 0;
    double time_ = 0;
};

}  // namespace sim
