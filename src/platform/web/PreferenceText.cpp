/*
 * Turns typed values and lists of staged changes into text and back. A value gets a one-letter tag
 * and a colon; a journal strings together operations whose keys and values carry their length in
 * front, so nothing needs escaping. The decoders accept only text that parses to its very end, and
 * otherwise return nullopt with a reason. Journal values stay tagged text here and are not checked
 * as preferences.
 */
#include "platform/web/PreferenceText.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace platform {
namespace {

void AppendField(std::string& out, std::string_view text) {
    out += std::to_string(text.size());
    out += ':';
    out += text;
}

/// Reads "<n>:<n bytes>" at `pos`; false when the text is cut short.
bool ReadField(std::string_view text, std::size_t& pos, std::string& out) {
    // With "S3:abc" and `pos` at 1, the length reads as 3, `pos` moves to 3 and then to 6. An
    // unsigned parse also turns down a minus sign.
    std::size_t length = 0;
    const char* begin = text.data() + pos;
    const char* end = text.data() + text.size();
    const auto [next, ec] = std::from_chars(begin, end, length);
    if (ec != std::errc() || next == end || *next != ':') return false;
    pos = static_cast<std::size_t>(next - text.data()) + 1;
    // Compared by subtraction, since `pos` + `length` could wrap around for a huge length; `pos`
    // is at most the text size here.
    if (length > text.size() - pos) return false;
    out.assign(text.substr(pos, length));
    pos += length;
    return true;
}

}  // namespace

std::string EncodePreference(const PreferenceValue& value) {
    if (const int* i = std::get_if<int>(&value)) return "i:" + std::to_string(*i);
    if (const float* f = std::get_if<float>(&value)) {
        char buffer[32];
        // Nine significant digits are enough for any finite float to survive the round trip.
        std::snprintf(buffer, sizeof buffer, "f:%.9g", static_cast<double>(*f));
        return buffer;
    }
    return "s:" + std::get<std::string>(value);
}

std::optional<PreferenceValue> DecodePreference(std::string_view text, std::string& problem) {
    // Two characters are enough: "s:" is a valid empty string.
    if (text.size() < 2 || text[1] != ':') {
        problem = "no kind tag (expected i:, f: or s:)";
        return std::nullopt;
    }
    const std::string_view body = text.substr(2);
    switch (text[0]) {
        case 'i': {
            int value = 0;
            const auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), value);
            // Parsing must use up the whole body, so "i:42x" fails with `end` at the x.
            if (body.empty() || ec != std::errc() || end != body.data() + body.size()) {
                problem = "\"" + std::string(body) + "\" is not a whole number in range";
                return std::nullopt;
            }
            return value;
        }
        case 'f': {
            // strtof wants a terminated string; a hand edit may be anything.
            const std::string copy(body);
            char* end = nullptr;
            const float value = std::strtof(copy.c_str(), &end);
            // Comparing `end` with the full size also rejects an embedded NUL, where strtof stops
            // early.
            if (copy.empty() || end != copy.c_str() + copy.size() || !std::isfinite(value)) {
                problem = "\"" + copy + "\" is not a finite number";
                return std::nullopt;
            }
            return value;
        }
        case 's':
            return std::string(body);
        default:
            problem = std::string("unknown kind tag '") + text[0] + "'";
            return std::nullopt;
    }
}

// Setting "vol" to "i:42" gives "S3:vol4:i:42"; deleting it gives "D3:vol". List order is kept.
std::string EncodeJournal(const std::vector<PreferenceOp>& ops) {
    std::string out;
    for (const PreferenceOp& op : ops) {
        out += op.encoded ? 'S' : 'D';
        AppendField(out, op.key);
        if (op.encoded) AppendField(out, *op.encoded);
    }
    return out;
}

// All or nothing: one bad operation discards those already read. Empty text is a valid, empty
// journal.
std::optional<std::vector<PreferenceOp>> DecodeJournal(std::string_view text, std::string& problem) {
    std::vector<PreferenceOp> ops;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const char kind = text[pos++];
        PreferenceOp op;
        // An unknown kind short-circuits before ReadField, so `pos` then points just past that
        // letter.
        bool ok = (kind == 'S' || kind == 'D') && ReadField(text, pos, op.key);
        if (ok && kind == 'S') {
            std::string value;
            ok = ReadField(text, pos, value);
            op.encoded = std::move(value);
        }
        if (!ok) {
            problem = "garbled at byte " + std::to_string(pos);
            return std::nullopt;
        }
        ops.push_back(std::move(op));
    }
    return ops;
}

}  // namespace platform
