/*
 * Turns scores and reminders into JSON lines and back. Both storages work through a
 * JsonLinesEntry, which reads its entry once when built and from then on holds the text in memory:
 * Load parses that copy, and Append and Clear write a whole new text before replacing it. Readers
 * return an empty string for success, else the problem, which ReadLines completes with the entry's
 * name and line number.
 */
#include "platform/services/TextServiceStorage.h"

#include "engine/Json.h"

#include <nlohmann/json.hpp>

#include <climits>
#include <utility>

namespace platform {

namespace {

using engine::Json;

// Each reader fills its record from one line's object, or says what is wrong.
std::string ReadText(const Json& object, const char* field, std::string& out) {
    const auto it = object.find(field);
    if (it == object.end() || !it->is_string()) return std::string("\"") + field + "\" is not a text";
    out = it->get<std::string>();
    return {};
}

// `low` is at most 0, so an unsigned number only needs checking against `high`.
std::string ReadWhole(const Json& object, const char* field, std::int64_t low, std::int64_t high, std::int64_t& out) {
    const auto it = object.find(field);
    bool fits = it != object.end() && it->is_number_integer();
    // Checked as unsigned first: 9223372036854775808 read as a signed number would turn negative
    // and could pass for in range.
    if (fits && it->is_number_unsigned()) {
        fits = it->get<std::uint64_t>() <= static_cast<std::uint64_t>(high);
    } else if (fits) {
        fits = it->get<std::int64_t>() >= low && it->get<std::int64_t>() <= high;
    }
    if (!fits) return std::string("\"") + field + "\" is not a whole number in range";
    out = it->get<std::int64_t>();
    return {};
}

std::string ReadScore(const Json& object, ScoreRecord& record) {
    std::string problem = ReadText(object, "leaderboard", record.leaderboard);
    if (problem.empty()) problem = ReadWhole(object, "score", INT64_MIN, INT64_MAX, record.score);
    return problem;
}

std::string ReadNotification(const Json& object, Notification& record) {
    std::int64_t delay = 0;
    std::string problem = ReadWhole(object, "delay_seconds", INT_MIN, INT_MAX, delay);
    // Fits, because ReadWhole was given the limits of int; on a failure `delay` is still 0.
    record.delaySeconds = static_cast<int>(delay);
    if (problem.empty()) problem = ReadText(object, "message", record.message);
    if (problem.empty()) problem = ReadText(object, "title", record.title);
    return problem;
}

// A text the game passes in that is not UTF-8 is written with replacement characters, never refused.
std::string Dump(const Json& line) { return line.dump(-1, ' ', false, Json::error_handler_t::replace); }

// All or nothing: the first bad line gives nullopt, and the records read before it are dropped. An
// empty line between two others is no object and so fails, but the newline that ends the last line
// starts no further one.
template <typename Record, typename Reader>
std::optional<std::vector<Record>> ReadLines(JsonLinesEntry& lines, Reader read) {
    std::vector<Record> records;
    std::string_view rest = lines.text();
    for (int number = 1; !rest.empty(); ++number) {
        const std::size_t end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        const Json object = Json::parse(line, nullptr, false);
        Record record;
        const std::string problem = object.is_object() ? read(object, record) : "is not one JSON object";
        if (!problem.empty()) {
            lines.problem = lines.Name() + ", line " + std::to_string(number) + ": " + problem + " (the entry is left as it is)";
            return std::nullopt;
        }
        records.push_back(std::move(record));
    }
    return records;
}

}  // namespace

// The text is read through `entry_`, which is declared before `text_` and so set first; the
// parameter is already moved from by then.
JsonLinesEntry::JsonLinesEntry(std::unique_ptr<TextEntry> entry)
    : entry_(std::move(entry)), text_(entry_->Read().value_or(std::string())) {}

bool JsonLinesEntry::Append(std::string_view line) {
    // Works on a copy, so a failed write leaves the list as it was and the line is not in it.
    std::string text = text_;
    text.append(line).push_back('\n');
    return Store(std::move(text));
}

// An empty list needs no write and counts as cleared.
bool JsonLinesEntry::Clear() { return text_.empty() || Store({}); }

bool JsonLinesEntry::Store(std::string text) {
    std::string why;
    if (!entry_->Write(text, why)) {
        problem = "cannot write " + entry_->Name() + " (" + why + ")";
        return false;
    }
    // Replaced after the write has succeeded, which keeps the copy equal to what was last stored.
    // `problem` is not reset, so it tells of the last failure even after a success.
    text_ = std::move(text);
    return true;
}

std::optional<std::vector<ScoreRecord>> TextScoreStorage::Load() { return ReadLines<ScoreRecord>(lines_, ReadScore); }

bool TextScoreStorage::Append(const ScoreRecord& record) {
    Json line;
    line["leaderboard"] = record.leaderboard;
    line["score"] = record.score;
    return lines_.Append(Dump(line));
}

std::optional<std::vector<Notification>> TextNotificationStorage::Load() {
    return ReadLines<Notification>(lines_, ReadNotification);
}

bool TextNotificationStorage::Append(const Notification& notification) {
    Json line;
    line["delay_seconds"] = notification.delaySeconds;
    line["message"] = notification.message;
    line["title"] = notification.title;
    return lines_.Append(Dump(line));
}

}  // namespace platform
