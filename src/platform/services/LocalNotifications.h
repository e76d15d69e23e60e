// Local notifications without a phone: the pending reminders are kept in the
// table local_notifications of the preference store's database, so a
// reminder scheduled when the game closed is still pending at the next
// start; tests and scenarios read them back.
#pragma once

#include "engine/services/LocalNotificationService.h"

#include <string>
#include <string_view>
#include <vector>

namespace platform {

class SqliteDatabase;

class LocalNotifications final : public engine::LocalNotificationService {
public:
    struct Notification {
        int delaySeconds = 0;
        std::string message;
        std::string title;
    };

    /// Keeps the reminders in `database` (the preference store's connection,
    /// which must outlive this); null keeps them in memory for this session.
    explicit LocalNotifications(SqliteDatabase* database = nullptr);

    void Initialize() override { initialized_ = true; }
    void CancelAll() override;
    void Schedule(int delaySeconds, std::string_view message, std::string_view title) override;

    /// The pending reminders, oldest first.
    [[nodiscard]] const std::vector<Notification>& pending() const { return pending_; }
    [[nodiscard]] bool initialized() const { return initialized_; }

private:
    [[nodiscard]] bool Load();
    /// A failed write leaves this session's list in memory only, said once.
    void Abandon(std::string_view what);

    SqliteDatabase* database_;
    std::vector<Notification> pending_;
    bool initialized_ = false;
};

}  // namespace platform
