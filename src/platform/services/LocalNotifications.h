// Local notifications without a phone: the pending reminders are only
// remembered, for tests and scenarios to read back.
#pragma once

#include "engine/services/LocalNotificationService.h"

#include <string>
#include <vector>

namespace platform {

class LocalNotifications final : public engine::LocalNotificationService {
public:
    struct Notification {
        int delaySeconds = 0;
        std::string message;
        std::string title;
    };

    void Initialize() override { initialized_ = true; }
    void CancelAll() override { pending_.clear(); }
    void Schedule(int delaySeconds, std::string_view message, std::string_view title) override {
        pending_.push_back({delaySeconds, std::string(message), std::string(title)});
    }

    [[nodiscard]] const std::vector<Notification>& pending() const { return pending_; }
    [[nodiscard]] bool initialized() const { return initialized_; }

private:
    std::vector<Notification> pending_;
    bool initialized_ = false;
};

}  // namespace platform
