#include "game/presentation/HapticFeedback.h"

#include "engine/services/VibrationService.h"

namespace brellow {

std::unique_ptr<IVibrator> HapticFeedback::vibrator;
engine::VibrationService* HapticFeedback::nativeService_ = nullptr;

void IAndroidVibrator::Vibrate(UIFeedbackType type) {
    constexpr int kPulseMs = 10;
    switch (type) {
        case UIFeedbackType::ImpactLight: service_.Vibrate(kPulseMs, 160); break;
        case UIFeedbackType::ImpactMedium: service_.Vibrate(kPulseMs, 210); break;
        case UIFeedbackType::ImpactHeavy: service_.Vibrate(kPulseMs, 255); break;
        case UIFeedbackType::Selection:
        case UIFeedbackType::Success:
        case UIFeedbackType::Warning:
        case UIFeedbackType::Error: break;
    }
}

void HapticFeedback::Bind(engine::VibrationService* nativeService) {
    if (nativeService != nativeService_) vibrator.reset();
    nativeService_ = nativeService;
}

void HapticFeedback::Generate(UIFeedbackType type) {
    if (!vibrator) {
        if (!nativeService_) return;  // not an Android device; asked again next time
        vibrator = std::make_unique<IAndroidVibrator>(*nativeService_);
    }
    vibrator->Vibrate(type);
}

}  // namespace brellow
