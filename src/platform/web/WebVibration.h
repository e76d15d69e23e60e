// Vibration through navigator.vibrate where the browser has it (Android
// Chrome, Firefox); elsewhere a pulse is dropped. Browsers have no amplitude.
#pragma once

#include "engine/services/VibrationService.h"

namespace platform {

class WebVibration final : public engine::VibrationService {
public:
    /// Whether this browser can vibrate at all.
    [[nodiscard]] static bool Supported();
    void Vibrate(int milliseconds, int amplitude) override;
};

}  // namespace platform
