/*
 * Counts the pulses, keeps the last one's values and traces each when there is a recorder.
 */
#include "platform/services/LocalVibration.h"

#include "engine/Services.h"

#include <cstdio>

namespace platform {

void TraceVibration(engine::EventRecorder& recorder, int milliseconds, int amplitude) {
    // Room for any 32-bit value: -2147483648 takes 11 characters plus the terminator.
    char name[16];
    std::snprintf(name, sizeof name, "%d", milliseconds);
    recorder.Record("vibrate", name, amplitude);
}

void LocalVibration::Vibrate(int milliseconds, int amplitude) {
    ++pulses_;
    lastMilliseconds_ = milliseconds;
    lastAmplitude_ = amplitude;
    if (recorder_) TraceVibration(*recorder_, milliseconds, amplitude);
}

}  // namespace platform
