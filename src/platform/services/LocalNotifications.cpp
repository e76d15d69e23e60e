#include "platform/services/LocalNotifications.h"

#include "platform/sqlite/SqliteDatabase.h"

#include "engine/Log.h"

namespace platform {

LocalNotifications::LocalNotifications(SqliteDatabase* database) : database_(database) {
    if (database_ && !Load()) Abandon("cannot use the table local_notifications");
}

bool LocalNotifications::Load() {
    if (!database_->Exec("CREATE TABLE IF NOT EXISTS local_notifications ("
                         "id INTEGER PRIMARY KEY AUTOINCREMENT, delay_seconds INTEGER NOT NULL, "
                         "message TEXT NOT NULL, title TEXT NOT NULL)")) {
        return false;
    }
    SqliteStatement select = database_->Prepare("SELECT delay_seconds, message, title FROM local_notifications ORDER BY id");
    if (!select) return false;
    for (;;) {
        const SqliteStatement::Step step = select.Next();
        if (step == SqliteStatement::Step::Done) return true;
        if (step == SqliteStatement::Step::Error) return false;
        pending_.push_back({static_cast<int>(select.ColumnInt64(0)), std::string(select.ColumnText(1)),
                            std::string(select.ColumnText(2))});
    }
}

void LocalNotifications::Abandon(std::string_view what) {
    engine::Log::Error(std::string("notifications: ").append(what).append(" (").append(database_->LastError().message)
                           .append("); reminders of this session are kept in memory only"));
    database_ = nullptr;
}

void LocalNotifications::CancelAll() {
    pending_.clear();
    if (database_ && !database_->Exec("DELETE FROM local_notifications")) Abandon("cannot cancel the saved reminders");
}

void LocalNotifications::Schedule(int delaySeconds, std::string_view message, std::string_view title) {
    pending_.push_back({delaySeconds, std::string(message), std::string(title)});
    if (!database_) return;
    SqliteStatement insert =
        database_->Prepare("INSERT INTO local_notifications (delay_seconds, message, title) VALUES (?1, ?2, ?3)");
    if (insert) {
        insert.BindInt64(1, delaySeconds);
        insert.BindText(2, message);
        insert.BindText(3, title);
    }
    if (!insert || insert.Next() != SqliteStatement::Step::Done) Abandon("cannot save a reminder");
}

}  // namespace platform
