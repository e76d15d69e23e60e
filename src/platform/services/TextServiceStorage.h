// The leaderboard's scores and the pending reminders as JSON lines in one
// text entry each (the browser's localStorage), with the columns of the
// desktop's tables:
//   {"leaderboard":"best_distance","score":250}
//   {"delay_seconds":14400,"message":"Collect Your Offline Reward","title":"Brellow"}
// Every change writes the whole text in one step, so a tab closed at any
// moment leaves the old list or the new one. A text that does not read as
// such lines (a hand edit) is reported and left as it is.
#pragma once

#include "platform/services/NotificationStorage.h"
#include "platform/services/ScoreStorage.h"
#include "platform/services/TextEntry.h"

#include <memory>
#include <string>
#include <string_view>

namespace platform {

/// The text of an entry as a list of lines; what both storages share.
class JsonLinesEntry {
public:
    /// Reads the entry's text now; `entry` must not be null.
    explicit JsonLinesEntry(std::unique_ptr<TextEntry> entry);

    [[nodiscard]] const std::string& text() const { return text_; }
    [[nodiscard]] std::string Name() const { return entry_->Name(); }
    /// Adds `line` (without its newline); false when the entry could not be written (see problem).
    [[nodiscard]] bool Append(std::string_view line);
    /// Empties the list; false when the entry could not be written (see problem).
    [[nodiscard]] bool Clear();

    std::string problem;

private:
    [[nodiscard]] bool Store(std::string text);

    std::unique_ptr<TextEntry> entry_;
    std::string text_;
};

class TextScoreStorage final : public ScoreStorage {
public:
    explicit TextScoreStorage(std::unique_ptr<TextEntry> entry) : lines_(std::move(entry)) {}

    [[nodiscard]] std::optional<std::vector<ScoreRecord>> Load() override;
    [[nodiscard]] bool Append(const ScoreRecord& record) override;
    [[nodiscard]] std::string Problem() const override { return lines_.problem; }

private:
    JsonLinesEntry lines_;
};

class TextNotificationStorage final : public NotificationStorage {
public:
    explicit TextNotificationStorage(std::unique_ptr<TextEntry> entry) : lines_(std::move(entry)) {}

    [[nodiscard]] std::optional<std::vector<Notification>> Load() override;
    [[nodiscard]] bool Append(const Notification& notification) override;
    [[nodiscard]] bool Clear() override { return lines_.Clear(); }
    [[nodiscard]] std::string Problem() const override { return lines_.problem; }

private:
    JsonLinesEntry lines_;
};

}  // namespace platform
