// The pending reminders in the table local_notifications of the preference
// store's database (id, delay_seconds, message, title), created when missing.
#pragma once

#include "platform/services/NotificationStorage.h"

namespace platform {

class SqliteDatabase;

class SqliteNotificationStorage final : public NotificationStorage {
public:
    /// `database` (the preference store's connection) must outlive this.
    explicit SqliteNotificationStorage(SqliteDatabase& database) : database_(database) {}

    [[nodiscard]] std::optional<std::vector<Notification>> Load() override;
    [[nodiscard]] bool Append(const Notification& notification) override;
    [[nodiscard]] bool Clear() override;
    [[nodiscard]] std::string Problem() const override { return problem_; }

private:
    void Fail(const char* what);

    SqliteDatabase& database_;
    std::string problem_;
};

}  // namespace platform
