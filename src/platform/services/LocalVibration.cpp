#include "platform/services/LocalVibration.h"

#include "engine/Services.h"

#include <cstdio>

namespace platform {

void LocalVibration::Vibrate(int milliseconds, int amplitude) {
    ++pulses_;
    lastMilliseconds_ = milliseconds;
    lastAmplitude_ = amplitude;
    if (recorder_) {
        char name[16];
        std::snprintf(name, sizeof name, "%d", milliseconds);
        recorder_->Record("vibrate", name, amplitude);
    }
}

}  // namespace platform
