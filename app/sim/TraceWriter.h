// Writes the --trace file: one JSON line per recorded event, stamped with
// the game session, frame and game time in which it happened.
#pragma once

#include "engine/Scene.h"
#include "engine/Services.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

namespace sim {

class TraceWriter final : public engine::EventRecorder {
public:
    /// Opens `path` for writing; ok() tells whether that worked.
    explicit TraceWriter(const std::string& path);
    /// Writes every line to `write` instead of a file (the browser keeps them).
    explicit TraceWriter(std::function<void(std::string_view line)> write) : write_(std::move(write)) {}
    ~TraceWriter() override;
    TraceWriter(const TraceWriter&) = delete;
    TraceWriter& operator=(const TraceWriter&) = delete;

    [[nodiscard]] bool ok() const { return file_ != nullptr || write_; }
    /// Stamps the events from now on: the game's session (1 for the first start), frame and game time.
    void SetMoment(int session, std::int64_t frame, double time) {
        session_ = session;
        frame_ = frame;
        time_ = time;
    }
    /// Stamps what follows with the game's `session` and the frame `scene` is
    /// about to run for `deltaSeconds` (clamped as the scene clamps it).
    void BeginFrame(int session, const engine::Scene& scene, double deltaSeconds);

    void Record(std::string_view kind, std::string_view name) override;
    void Record(std::string_view kind, std::string_view name, double value) override;
    /// A "sound" line with the clip's channel, pitch and volume.
    void RecordSound(std::string_view clip, std::string_view channel, float pitch, float volume) override;

private:
    struct Sound {
        std::string_view channel;
        float pitch, volume;
    };
    void Write(std::string_view kind, std::string_view name, const double* value, const Sound* sound = nullptr);
    std::FILE* file_ = nullptr;
    int session_ = 1;
    std::function<void(std::string_view line)> write_;
    std::int64_t frame_ = 0;
    double time_ = 0;
};

}  // namespace sim
