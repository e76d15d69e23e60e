/*
 * Writes a session as lines of the scenario language, in the order things happened. Begin writes
 * the starting state in one piece; after that each call builds its line in the shared buffer_ and
 * hands it to write_. Equal frames and pointer moves are held back to keep the script short, so an
 * event that writes a line first flushes what came before it. End writes the last line, and later
 * events are ignored.
 */
#include "sim/SessionRecorder.h"

#include "sim/KeyNames.h"

#include "game/core/EncryptedPrefs.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <string>

namespace sim {
namespace {

using PointerEvent = engine::InputObserver::PointerEvent;

std::string_view PointerWord(PointerEvent event) {
    switch (event) {
        case PointerEvent::Down: return "down";
        case PointerEvent::Up: return "up";
        case PointerEvent::Move: break;
    }
    return "move";
}

const char* KindWord(const engine::PreferenceValue& value) {
    if (std::holds_alternative<int>(value)) return "int";
    if (std::holds_alternative<float>(value)) return "float";
    return "string";
}

/// A word of the scenario language: quoted when it holds spaces, a '#' or nothing.
bool Writable(std::string_view text) {
    return std::none_of(text.begin(), text.end(), [](char c) { return c == '"' || c == '\r' || c == '\n'; });
}

// Expects text that has passed Writable, since a quote inside can't be escaped. Empty text becomes
// "" because SplitWords would otherwise see no word at all, and a bare '#' would be cut off as a
// comment.
std::string Word(std::string_view text) {
    const auto breaks = [](char c) { return c == ' ' || c == '\t' || c == '#'; };
    if (!text.empty() && std::none_of(text.begin(), text.end(), breaks)) return std::string(text);
    return "\"" + std::string(text) + "\"";
}

std::string ValueText(const engine::PreferenceValue& value) {
    char digits[32];
    if (const int* i = std::get_if<int>(&value)) return std::to_string(*i);
    if (const float* f = std::get_if<float>(&value)) {
        // The shortest text that reads back as the same float.
        const auto end = std::to_chars(digits, digits + sizeof digits, *f).ptr;
        return std::string(digits, end);
    }
    return Word(std::get<std::string>(value));
}

}  // namespace

void SessionRecorder::Begin(engine::PreferenceStore& store, const brellow::PrefsKeys& keys, const RecordingStart& start) {
    const engine::LocalDateTime& t = start.clock;
    char clock[32];
    std::snprintf(clock, sizeof clock, "%04d-%02d-%02dT%02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
    const int offset = start.utcOffsetMinutes;
    char zone[16];
    // The sign is written apart from the hours, or an offset of -30 minutes would lose it: -30 /
    // 60 is 0, and the result here is -00:30. An offset of 330 gives +05:30.
    std::snprintf(zone, sizeof zone, "%c%02d:%02d", offset < 0 ? '-' : '+', std::abs(offset) / 60, std::abs(offset) % 60);
    std::string text;
    text += "# A Brellow session recorded in " + std::string(start.origin) + " at " + clock + " (UTC" + zone + ").\n";
    text += "# Replay it with: TZ=<a zone at UTC" + std::string(zone) + "> brellow-sim [--trace FILE] THIS-FILE\n";
    text += "setup\n";

    // The store as it was: protected values through the protected store,
    // everything else (unprotected switches, values that fail their check)
    // exactly as stored.
    const brellow::EncryptedPrefs::ReadBinding binding(store, keys);
    const std::vector<engine::PreferenceEntry> entries = store.Entries();
    // A key with no entry counts as failing, so a check entry whose value is gone is still
    // recorded, as a raw line.
    const auto passes = [&](const std::string& key) {
        for (const auto& [k, v] : entries) {
            if (k == key) return brellow::EncryptedPrefs::Passes(k, v);
        }
        return false;
    };
    for (const auto& [key, value] : entries) {
        const std::string* raw = std::get_if<std::string>(&value);
        if (!Writable(key) || (raw && !Writable(*raw))) {
            text += "# not recorded: the entry " + std::string(key.size() < 40 ? key : key.substr(0, 40)) +
                    " holds a quote or line break\n";
            continue;
        }
        if (brellow::EncryptedPrefs::IsCheckEntry(key)) {
            // Finds the value a check entry belongs to by cutting the suffix: "coins_used_key"
            // leads to "coins". If that value fails its check, both entries are written raw, so
            // the replay meets the same mismatch.
            const std::size_t cut = key.rfind(key.ends_with("_used_key") ? "_used_key" : "_encryption_check");
            if (passes(key.substr(0, cut))) continue;  // `store set` of its value writes it afresh
        } else if (brellow::EncryptedPrefs::Passes(key, value)) {
            text += "store set " + Word(key) + " " + KindWord(value) + " " + ValueText(value) + "\n";
            continue;
        }
        text += "store tamper " + Word(key) + " " + KindWord(value) + " " + ValueText(value) + "\n";
    }

    const char* outcome = start.videoOutcome == engine::ShowResult::Finished  ? "finish"
                          : start.videoOutcome == engine::ShowResult::Skipped ? "skip"
                                                                              : "fail";
    char video[96];
    // 17 significant digits are enough for a double to read back exactly.
    std::snprintf(video, sizeof video, "ads %s %s %.17g %.17g\n", start.videoReady ? "ready" : "none", outcome,
                  start.videoSeconds, start.videoSkipSeconds);
    text += std::string("clock ") + clock + "\n" + video;
    if (!start.vibrates) text += "vibration none\n";
    // Last before the start: the store lines above drew from the generator.
    text += "seed " + std::to_string(start.seed) + "\nstart\n";
    write_(text);
}

// Counts frames for as long as their time is exactly equal. Three frames of 0.25 and then one of
// 0.5 write "step 0.25 3" and hold the 0.5. A waiting move goes out first, because it came after
// the counted frames and before this one.
void SessionRecorder::Frame(double seconds) {
    if (ended_) return;
    FlushMove();
    if (stepCount_ > 0 && seconds != stepSeconds_) FlushSteps();
    stepSeconds_ = seconds;
    ++stepCount_;
}

void SessionRecorder::Pause() {
    if (ended_) return;
    FlushMove();
    FlushSteps();
    WriteLine(Append(0, "pause"));
}

// Flushes nothing, so it has to follow Pause with no frame or move in between. 90 seconds away
// gives "clock +90s" and then "resume"; zero or less gives only "resume".
void SessionRecorder::Resume(std::int64_t secondsAway) {
    if (ended_) return;
    std::size_t n = 0;
    if (secondsAway > 0) {
        n = Append(Append(0, "clock +"), static_cast<long long>(secondsAway));
        WriteLine(Append(n, "s"));
    }
    WriteLine(Append(0, "resume"));
}

void SessionRecorder::Size(int width, int height) {
    if (ended_ || (width == width_ && height == height_)) return;
    width_ = width;
    height_ = height;
    FlushMove();
    FlushSteps();
    // The casts pick the long long overload; a plain int would be ambiguous between it, double and
    // float.
    const std::size_t n = Append(Append(0, "size "), static_cast<long long>(width));
    WriteLine(Append(Append(n, "x"), static_cast<long long>(height)));
}

void SessionRecorder::Quit() {
    if (ended_) return;
    FlushMove();
    FlushSteps();
    WriteLine(Append(0, "quit"));
    // Moves are ignored after the cold start until the pointer goes down again.
    pointerHeld_ = false;
}

void SessionRecorder::Start() {
    if (!ended_) WriteLine(Append(0, "start"));
}

void SessionRecorder::Flush() {
    FlushMove();
    FlushSteps();
}

// Flushes before setting ended_, so the last frames come ahead of the dump. A second call does
// nothing.
void SessionRecorder::End() {
    if (ended_) return;
    Flush();
    WriteLine(Append(0, "dump"));
    ended_ = true;
}

void SessionRecorder::OnPointer(PointerEvent event, engine::Vec2 position) {
    if (ended_) return;
    if (event == PointerEvent::Move) {
        // Only a held pointer's position reaches the game between its edges.
        if (!pointerHeld_) return;
        move_ = position;
        movePending_ = true;
        return;
    }
    // The press or release carries its own position, so a waiting move is dropped. The counted
    // frames still have to be written before it.
    movePending_ = false;
    FlushSteps();
    pointerHeld_ = event == PointerEvent::Down;
    std::size_t n = Append(Append(0, "pointer "), PointerWord(event));
    n = Append(Append(n, " "), position.x);
    WriteLine(Append(Append(n, " "), position.y));
}

void SessionRecorder::OnKey(engine::Key key, bool down) {
    if (ended_) return;
    FlushMove();
    FlushSteps();
    std::size_t n = Append(Append(0, "key "), KeyName(key));
    WriteLine(Append(n, down ? " down" : " up"));
}

// A single frame is written without a count, which Check reads as 1.
void SessionRecorder::FlushSteps() {
    if (stepCount_ == 0) return;
    std::size_t n = Append(Append(0, "step "), stepSeconds_);
    if (stepCount_ > 1) n = Append(Append(n, " "), stepCount_);
    WriteLine(n);
    stepCount_ = 0;
}

void SessionRecorder::FlushMove() {
    if (!movePending_) return;
    movePending_ = false;
    // The steps came before the move. They also use buffer_, so they must be out before this line
    // is begun.
    FlushSteps();
    std::size_t n = Append(Append(0, "pointer move "), move_.x);
    WriteLine(Append(Append(n, " "), move_.y));
}

void SessionRecorder::WriteLine(std::size_t length) {
    // The Append functions stop one short of the buffer's end, which leaves room for this line
    // break.
    buffer_[length] = '\n';
    write_(std::string_view(buffer_.data(), length + 1));
}

// Text that doesn't fit is cut. The position never passes size - 1, so the subtraction can't wrap
// below zero.
std::size_t SessionRecorder::Append(std::size_t at, std::string_view text) {
    const std::size_t n = std::min(text.size(), buffer_.size() - 1 - at);
    text.copy(buffer_.data() + at, n);
    return at + n;
}

std::size_t SessionRecorder::Append(std::size_t at, double value) {
    return static_cast<std::size_t>(std::to_chars(buffer_.data() + at, buffer_.data() + buffer_.size() - 1, value).ptr - buffer_.data());
}

// Kept apart from the double overload so that 0.1f is written as 0.1, not as 0.10000000149011612.
std::size_t SessionRecorder::Append(std::size_t at, float value) {
    return static_cast<std::size_t>(std::to_chars(buffer_.data() + at, buffer_.data() + buffer_.size() - 1, value).ptr - buffer_.data());
}

std::size_t SessionRecorder::Append(std::size_t at, long long value) {
    return static_cast<std::size_t>(std::to_chars(buffer_.data() + at, buffer_.data() + buffer_.size() - 1, value).ptr - buffer_.data());
}

}  // namespace sim
