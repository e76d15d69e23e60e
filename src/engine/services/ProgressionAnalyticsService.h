// The progression analytics service: runs started, completed and failed.
#pragma once

#include <optional>
#include <string_view>

namespace engine {

enum class ProgressionStatus { Start, Complete, Fail };

class ProgressionAnalyticsService {
public:
    virtual ~ProgressionAnalyticsService() = default;

    virtual void Initialize() = 0;
    /// Sends one event; `value` is the optional integer of the event (a score).
    virtual void AddProgressionEvent(ProgressionStatus status, std::string_view name, std::optional<int> value) = 0;
};

}  // namespace engine
