/*
 * Keeps the latest events as ready-made text in a ring of fixed lines and hands each event on to
 * the next recorder. The Record overloads and RecordSound all store through Keep first, then
 * forward the untouched arguments. Write later unrolls the ring into one string. Listen sets the
 * forwarding target and frame counter, and empties the ring.
 */
#include "debug/TraceTail.h"

#include <algorithm>
#include <cstdio>

namespace debug {

// The frame counter is kept by pointer, so it must stay alive while events arrive. Starting
// newest_ at -1 puts the first event in slot 0.
void TraceTail::Listen(engine::EventRecorder* next, const std::int64_t* frame) {
    next_ = next;
    frame_ = frame;
    count_ = 0;
    newest_ = -1;
}

void TraceTail::Record(std::string_view kind, std::string_view name) {
    Keep(kind, name, nullptr);
    if (next_) next_->Record(kind, name);
}

void TraceTail::Record(std::string_view kind, std::string_view name, double value) {
    Keep(kind, name, &value);
    if (next_) next_->Record(kind, name, value);
}

void TraceTail::RecordSound(std::string_view clip, std::string_view channel, float pitch, float volume) {
    // The kept line has just the clip name; channel, pitch and volume go to the next recorder
    // alone.
    Keep("sound", clip, nullptr);
    if (next_) next_->RecordSound(clip, channel, pitch, volume);
}

void TraceTail::Keep(std::string_view kind, std::string_view name, const double* value) {
    newest_ = (newest_ + 1) % kLines;
    count_ = std::min(count_ + 1, kLines);
    auto& line = lines_[static_cast<std::size_t>(newest_)];
    const long long frame = frame_ ? static_cast<long long>(*frame_) : 0;
    // The caps stop a long name from pushing out the value: 16 + 32 characters, six spaces and the
    // terminator leave 17 of the 72 bytes for frame and value.
    const int kindLength = static_cast<int>(std::min<std::size_t>(kind.size(), 16));
    const int nameLength = static_cast<int>(std::min<std::size_t>(name.size(), 32));
    if (value) {
        std::snprintf(line.data(), line.size(), "%lld  %.*s  %.*s  %g", frame, kindLength, kind.data(), nameLength,
                      name.data(), *value);
    } else {
        std::snprintf(line.data(), line.size(), "%lld  %.*s  %.*s", frame, kindLength, kind.data(), nameLength,
                      name.data());
    }
}

void TraceTail::Write(char* out, std::size_t size) const {
    if (size == 0) return;
    std::size_t used = 0;
    out[0] = '\0';
    for (int i = count_ - 1; i >= 0; --i) {
        // Adding kLines keeps the index from going negative. With a full ring and newest_ at 1, i
        // = 5 gives (1 - 5 + 6) % 6 = 2, the oldest slot.
        const auto& line = lines_[static_cast<std::size_t>((newest_ - i + kLines) % kLines)];
        const int written = std::snprintf(out + used, size - used, used ? "\n%s" : "%s", line.data());
        // The line that didn't fit is already in the buffer, cut and terminated, so stopping here
        // is enough.
        if (written < 0 || static_cast<std::size_t>(written) >= size - used) break;
        used += static_cast<std::size_t>(written);
    }
}

}  // namespace debug
