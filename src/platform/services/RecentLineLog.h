// The browser's analytics log. Each event line goes to the console at once,
// which is what a developer sees live while a phone is remote-debugged, and
// joins the last kMaxLines lines kept in a text entry (localStorage), so the
// events from before the debugger was attached, or before a reload, can
// still be read afterwards. A full or refused storage is reported once; the
// log then gives the entry's room back to the game's save and keeps its
// lines in memory only.
#pragma once

#include "platform/services/AnalyticsSink.h"
#include "platform/services/TextEntry.h"

#include <cstddef>
#include <deque>
#include <memory>
#include <string>

namespace platform {

class RecentLineLog final : public AnalyticsSink {
public:
    /// Enough for a few dozen runs; the entry stays a few tens of KB.
    static constexpr std::size_t kMaxLines = 200;

    /// Reads the lines earlier sessions kept in `entry` (not null).
    explicit RecentLineLog(std::unique_ptr<TextEntry> entry);

    /// Logs `line` at info level, keeps it and rewrites the entry.
    void Append(std::string_view line) override;

    /// The kept lines, oldest first.
    [[nodiscard]] const std::deque<std::string>& lines() const { return lines_; }

private:
    std::unique_ptr<TextEntry> entry_;  // null once a write failed
    std::deque<std::string> lines_;
    std::string text_;  // the joined lines, rebuilt in place at each event
};

}  // namespace platform
