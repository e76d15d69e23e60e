/*
 * Keeps reminders as rows of one table, over a database connection it borrows and does not own.
 * Load creates the table if needed and returns the rows in the order they were added, Append adds
 * one row, and Clear deletes them all. A call that fails builds its text from the connection's
 * last error, so Fail must run before anything else uses that connection.
 */
#include "platform/sqlite/SqliteNotificationStorage.h"

#include "platform/sqlite/SqliteDatabase.h"
#include "platform/sqlite/SqliteServiceStorage.h"

namespace platform {

std::optional<std::vector<Notification>> SqliteNotificationStorage::Load() {
    std::vector<Notification> records;
    const bool read = ReadTable(database_,
                                "CREATE TABLE IF NOT EXISTS local_notifications ("
                                "id INTEGER PRIMARY KEY AUTOINCREMENT, delay_seconds INTEGER NOT NULL, "
                                "message TEXT NOT NULL, title TEXT NOT NULL)",
                                "SELECT delay_seconds, message, title FROM local_notifications ORDER BY id",
                                [&records](const SqliteStatement& row) {
                                    // Column numbers follow the SELECT, not the table: 0 is
                                    // delay_seconds, and id serves only for the order.
                                    records.push_back({static_cast<int>(row.ColumnInt64(0)), std::string(row.ColumnText(1)),
                                                       std::string(row.ColumnText(2))});
                                });
    if (read) return records;
    Fail("cannot use");
    return std::nullopt;
}

bool SqliteNotificationStorage::Append(const Notification& notification) {
    SqliteStatement insert =
        database_.Prepare("INSERT INTO local_notifications (delay_seconds, message, title) VALUES (?1, ?2, ?3)");
    if (insert) {
        insert.BindInt64(1, notification.delaySeconds);
        insert.BindText(2, notification.message);
        insert.BindText(3, notification.title);
    }
    // An insert yields no rows, so Done is its success.
    if (insert && insert.Next() == SqliteStatement::Step::Done) return true;
    Fail("cannot save a reminder in");
    return false;
}

bool SqliteNotificationStorage::Clear() {
    if (database_.Exec("DELETE FROM local_notifications")) return true;
    Fail("cannot cancel the reminders saved in");
    return false;
}

// A later success does not clear the text, so it has meaning only right after a failed call.
void SqliteNotificationStorage::Fail(const char* what) {
    problem_ = std::string(what) + " the table local_notifications (" + database_.LastError().message + ")";
}

}  // namespace platform
