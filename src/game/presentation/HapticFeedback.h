// A tiny haptics layer: pulses reach the native vibration service, which
// only Android devices have; elsewhere every pulse is dropped.
#pragma once

#include "game/presentation/UIFeedbackType.h"

#include <optional>

namespace engine {
class VibrationService;
}

namespace brellow {

class IVibrator {
public:
    virtual ~IVibrator() = default;
    virtual void Vibrate(UIFeedbackType type) = 0;
};

/// Maps the impact kinds to 10 ms pulses of rising strength; the other kinds give none.
class IAndroidVibrator final : public IVibrator {
public:
    explicit IAndroidVibrator(engine::VibrationService& service) : service_(service) {}
    void Vibrate(UIFeedbackType type) override;

private:
    engine::VibrationService& service_;
};

class HapticFeedback {
public:
    HapticFeedback() = delete;

    /// Binds the device's native vibration service (null: not an Android
    /// device). Unbinding also drops the vibrator made for the old service.
    static void Bind(engine::VibrationService* nativeService);

    /// One pulse of `type`; creates the vibrator on first use on Android.
    static void Generate(UIFeedbackType type);

    /// Created on the first Generate on an Android device (in place: a
    /// first tap's pulse allocates nothing); null until then.
    static IVibrator* vibrator;

private:
    static engine::VibrationService* nativeService_;
    static std::optional<IAndroidVibrator> androidVibrator_;
};

}  // namespace brellow
