/*
 * Sends feedback pulses to the bound native vibration service. Bind stores the service, and the
 * first Generate after it builds the vibrator inside static storage; later calls reuse it.
 */
#include "game/presentation/HapticFeedback.h"

#include "engine/services/VibrationService.h"

namespace brellow {

IVibrator* HapticFeedback::vibrator = nullptr;
engine::VibrationService* HapticFeedback::nativeService_ = nullptr;
std::optional<IAndroidVibrator> HapticFeedback::androidVibrator_;

void IAndroidVibrator::Vibrate(UIFeedbackType type) {
    constexpr int kPulseMs = 10;
    switch (type) {
        case UIFeedbackType::ImpactLight: service_.Vibrate(kPulseMs, 160); break;
        case UIFeedbackType::ImpactMedium: service_.Vibrate(kPulseMs, 210); break;
        case UIFeedbackType::ImpactHeavy: service_.Vibrate(kPulseMs, 255); break;
        // These kinds are listed without a default so that a compiler can warn when a new kind is
        // left unhandled.
        case UIFeedbackType::Selection:
        case UIFeedbackType::Success:
        case UIFeedbackType::Warning:
        case UIFeedbackType::Error: break;
    }
}

void HapticFeedback::Bind(engine::VibrationService* nativeService) {
    // The vibrator holds a reference to its service and the raw pointer points into the optional,
    // so both are dropped together. Binding the same service again keeps them.
    if (nativeService != nativeService_) {
        vibrator = nullptr;
        androidVibrator_.reset();
    }
    nativeService_ = nativeService;
}

void HapticFeedback::Generate(UIFeedbackType type) {
    if (!vibrator) {
        if (!nativeService_) return;  // not an Android device; asked again next time
        vibrator = &androidVibrator_.emplace(*nativeService_);
    }
    vibrator->Vibrate(type);
}

}  // namespace brellow
