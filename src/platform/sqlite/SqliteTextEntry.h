// A named text in a table of the preference store's SQLite database
// (service_texts), replaced whole in one statement: what the browser keeps
// in a localStorage entry. The score server's player and queue live here,
// beside the save but never among its entries (a recording never holds them).
#pragma once

#include "platform/services/TextEntry.h"

#include <string>

namespace platform {

class SqliteDatabase;

class SqliteTextEntry final : public TextEntry {
public:
    /// `database` must outlive this.
    SqliteTextEntry(SqliteDatabase& database, std::string name) : database_(database), name_(std::move(name)) {}

    [[nodiscard]] std::string Name() const override;
    [[nodiscard]] std::optional<std::string> Read() const override;
    [[nodiscard]] bool Write(const std::string& text, std::string& why) override;
    void Remove() override;

private:
    [[nodiscard]] bool CreateTable() const;

    SqliteDatabase& database_;
    std::string name_;
};

}  // namespace platform
