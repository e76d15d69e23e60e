// Local notifications without a phone: the pending reminders are kept in the
// back end's NotificationStorage (a table of the preference store's
// database, a localStorage entry), so a reminder scheduled when the game
// closed is still pending at the next start; tests and scenarios read them back.
#pragma once

#include "engine/services/LocalNotificationService.h"
#include "platform/services/NotificationStorage.h"

#include <string_view>
#include <vector>

namespace platform {

class LocalNotifications final : public engine::LocalNotificationService {
public:
    using Notification = platform::Notification;

    /// Keeps the reminders in `storage` (which must outlive this); null
    /// keeps them in memory for this session. A storage that fails is
    /// reported once and the reminders of the session are then kept in memory only.
    explicit LocalNotifications(NotificationStorage* storage = nullptr);

    void Initialize() override { initialized_ = true; }
    void CancelAll() override;
    void Schedule(int delaySeconds, std::string_view message, std::string_view title) override;

    /// The pending reminders, oldest first.
    [[nodiscard]] const std::vector<Notification>& pending() const { return pending_; }
    [[nodiscard]] bool initialized() const { return initialized_; }

private:
    void Abandon();

    NotificationStorage* storage_;
    std::vector<Notification> pending_;
    bool initialized_ = false;
};

}  // namespace platform
