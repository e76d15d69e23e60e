// The app-event analytics service: named events with parameters, and the
// app's activation.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string_view>

namespace engine {

/// One named integer parameter of an app event; the name must outlive the call only.
struct AppEventParameter {
    std::string_view name;
    int value = 0;
};

class AppEventAnalyticsService {
public:
    virtual ~AppEventAnalyticsService() = default;

    [[nodiscard]] virtual bool IsInitialized() const = 0;
    /// `onInitialized` runs on the main thread once the service is ready (possibly inside this call).
    virtual void Initialize(std::function<void()> onInitialized) = 0;
    /// Reports that the app came to the foreground.
    virtual void ActivateApp() = 0;
    /// Logs one event; `valueToSum` is summed by the service when present.
    virtual void LogAppEvent(std::string_view name, std::optional<float> valueToSum,
                             std::span<const AppEventParameter> parameters) = 0;
};

}  // namespace engine
