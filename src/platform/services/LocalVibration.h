// A vibration service that records its pulses (and traces them as
// kind "vibrate", name = milliseconds, value = amplitude) instead of shaking.
#pragma once

#include "engine/services/VibrationService.h"

namespace engine {
class EventRecorder;
}

namespace platform {

/// The trace line of a pulse the game asked for, on any back end.
void TraceVibration(engine::EventRecorder& recorder, int milliseconds, int amplitude);

class LocalVibration final : public engine::VibrationService {
public:
    /// `recorder` may be null; it must outlive this service.
    explicit LocalVibration(engine::EventRecorder* recorder = nullptr) : recorder_(recorder) {}

    void Vibrate(int milliseconds, int amplitude) override;

    [[nodiscard]] int pulses() const { return pulses_; }
    [[nodiscard]] int lastMilliseconds() const { return lastMilliseconds_; }
    [[nodiscard]] int lastAmplitude() const { return lastAmplitude_; }

private:
    engine::EventRecorder* recorder_;
    int pulses_ = 0;
    int lastMilliseconds_ = 0;
    int lastAmplitude_ = 0;
};

}  // namespace platform
