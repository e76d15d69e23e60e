// The native vibration service (Android only: on other devices there is none).
#pragma once

namespace engine {

class VibrationService {
public:
    virtual ~VibrationService() = default;

    /// One pulse of `milliseconds` at `amplitude` (1..255, 255 the strongest).
    virtual void Vibrate(int milliseconds, int amplitude) = 0;
};

}  // namespace engine
