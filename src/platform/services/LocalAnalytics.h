// Both analytics services as JSON lines in one local sink (a file, the console):
//   {"service":"progression","status":"complete","event":"Game Complete","value":250}
//   {"service":"appEvents","event":"GameComplete","parameters":{"Score":250}}
//   {"service":"appEvents","event":"activateApp"}
// "value", "valueToSum" and "parameters" appear only when given.
#pragma once

#include "engine/services/AppEventAnalyticsService.h"
#include "engine/services/ProgressionAnalyticsService.h"
#include "platform/services/AnalyticsSink.h"
#include "platform/services/JsonLineLog.h"  // the desktop's sink, which callers pair with these

namespace platform {

class LocalProgressionAnalytics final : public engine::ProgressionAnalyticsService {
public:
    /// `log` must outlive this service.
    explicit LocalProgressionAnalytics(AnalyticsSink& log) : log_(log) {}

    void Initialize() override { initialized_ = true; }
    void AddProgressionEvent(engine::ProgressionStatus status, std::string_view name, std::optional<int> value) override;

    [[nodiscard]] bool initialized() const { return initialized_; }

private:
    AnalyticsSink& log_;
    bool initialized_ = false;
};

class LocalAppEventAnalytics final : public engine::AppEventAnalyticsService {
public:
    /// `log` must outlive this service.
    explicit LocalAppEventAnalytics(AnalyticsSink& log) : log_(log) {}

    [[nodiscard]] bool IsInitialized() const override { return initialized_; }
    /// Completes at once, inside the call.
    void Initialize(std::function<void()> onInitialized) override;
    void ActivateApp() override;
    void LogAppEvent(std::string_view name, std::optional<float> valueToSum,
                     std::span<const engine::AppEventParameter> parameters) override;

private:
    AnalyticsSink& log_;
    bool initialized_ = false;
};

}  // namespace platform
