// Vibration through navigator.vibrate where the browser has it (Android
// Chrome, Firefox); elsewhere a pulse is dropped. Browsers have no amplitude.
#pragma once

#include "engine/services/VibrationService.h"

namespace engine {
class EventRecorder;
}

namespace platform {

class WebVibration final : public engine::VibrationService {
public:
    /// `recorder` (may be null; it must outlive this) traces each pulse as the stand-in does.
    explicit WebVibration(engine::EventRecorder* recorder = nullptr) : recorder_(recorder) {}
    /// Whether this browser can vibrate at all.
    [[nodiscard]] static bool Supported();
    void Vibrate(int milliseconds, int amplitude) override;

private:
    engine::EventRecorder* recorder_;
};

}  // namespace platform
