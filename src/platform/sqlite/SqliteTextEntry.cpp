/*
 * Stores one text per name as a row that is replaced on each write. Read and Write both create the
 * table on demand, so neither depends on the other having run first. Every call prepares its own
 * statement, and nothing is cached between calls.
 */
#include "platform/sqlite/SqliteTextEntry.h"

#include "platform/sqlite/SqliteDatabase.h"

namespace platform {

std::string SqliteTextEntry::Name() const { return "the text \"" + name_ + "\" of the table service_texts"; }

bool SqliteTextEntry::CreateTable() const {
    return database_.Exec("CREATE TABLE IF NOT EXISTS service_texts (name TEXT PRIMARY KEY, text TEXT NOT NULL)");
}

std::optional<std::string> SqliteTextEntry::Read() const {
    if (!CreateTable()) return std::nullopt;
    SqliteStatement select = database_.Prepare("SELECT text FROM service_texts WHERE name = ?1");
    if (!select) return std::nullopt;
    select.BindText(1, name_);
    // An unknown name gives nullopt, as does a failed step, while a stored empty text gives an
    // empty string.
    if (select.Next() != SqliteStatement::Step::Row) return std::nullopt;
    return std::string(select.ColumnText(0));
}

bool SqliteTextEntry::Write(const std::string& text, std::string& why) {
    // If the table cannot be created, the default statement skips the binding and reaches the same
    // error path as a failed prepare.
    SqliteStatement upsert = CreateTable() ? database_.Prepare(
                                                 "INSERT INTO service_texts (name, text) VALUES (?1, ?2) "
                                                 "ON CONFLICT (name) DO UPDATE SET text = excluded.text")
                                           : SqliteStatement();
    if (upsert) {
        upsert.BindText(1, name_);
        upsert.BindText(2, text);
    }
    if (upsert && upsert.Next() == SqliteStatement::Step::Done) return true;
    why = database_.LastError().message;
    return false;
}

void SqliteTextEntry::Remove() {
    // The table is not created here: without it the prepare fails, and there is nothing to delete.
    SqliteStatement remove = database_.Prepare("DELETE FROM service_texts WHERE name = ?1");
    if (!remove) return;
    remove.BindText(1, name_);
    (void)remove.Next();
}

}  // namespace platform
