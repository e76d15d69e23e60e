/*
 * Keeps the newest lines in a deque, filled at first from the stored text, and rewrites the whole
 * entry from it at each Append. The first failed write removes and drops the entry; later lines
 * still go to the console and the deque.
 */
#include "platform/services/RecentLineLog.h"

#include "engine/Log.h"

#include <string_view>

namespace platform {

RecentLineLog::RecentLineLog(std::unique_ptr<TextEntry> entry) : entry_(std::move(entry)) {
    const std::string text = entry_->Read().value_or(std::string());
    std::string_view rest = text;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        lines_.emplace_back(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        // Trimmed while reading, so a longer stored text leaves its newest 200 lines.
        if (lines_.size() > kMaxLines) lines_.pop_front();
    }
}

void RecentLineLog::Append(std::string_view line) {
    std::string logged("analytics: ");
    engine::Log::Info(logged.append(line));
    lines_.emplace_back(line);
    if (lines_.size() > kMaxLines) lines_.pop_front();
    if (!entry_) return;

    text_.clear();
    for (const std::string& kept : lines_) text_.append(kept).push_back('\n');
    std::string why;
    if (entry_->Write(text_, why)) return;
    engine::Log::Warning("analytics: cannot write " + entry_->Name() + " (" + why +
                         "); the events of this session are kept in memory and the entry is removed to leave its room to the save");
    entry_->Remove();
    entry_.reset();
}

}  // namespace platform
