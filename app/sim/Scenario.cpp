/*
 * Turns a script's text into a list of checked commands, stopping at the first bad line.
 * ParseScenario cuts off a line's comment, SplitWords breaks the rest into words, and Check tests
 * those words and stores their figures in the Command. Figures are stored as they are parsed, so a
 * command that fails may be half filled; ParseScenario drops it and reports the line instead.
 * Nothing here runs a command.
 */
#include "sim/Scenario.h"

#include "sim/KeyNames.h"

#include "platform/headless/ClockText.h"

#include <charconv>
#include <cmath>
#include <sstream>

namespace sim {
namespace {

// Far beyond any script, small enough that frames, game time and the wall
// clock counted from them stay exact.
constexpr double kMostSeconds = 1e7;  // 116 days
constexpr long long kMostFrames = 1000000000;

// The whole text must be one number: from_chars stops at the first character it can't use, so for
// "5s" the pointer falls short of the end and the text is refused. from_chars does read "inf" and
// "nan", which is why the finite test is needed.
bool ParseSeconds(const std::string& text, double& out) {
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, out);
    return result.ec == std::errc() && result.ptr == end && std::isfinite(out) && out >= 0 && out <= kMostSeconds;
}

// A fraction or exponent is refused, since integer parsing stops at the '.' or the 'e': "1e3" is
// not a count, though it is a valid number of seconds.
bool ParseCount(const std::string& text, long long& out) {
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, out);
    return result.ec == std::errc() && result.ptr == end && out >= 0 && out <= kMostFrames;
}

// Has no range limit, unlike the other parsers: a pointer may be negative or lie beyond the
// canvas, as long as it is finite.
bool ParseCanvasCoordinate(const std::string& text, float& out) {
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, out);
    return result.ec == std::errc() && result.ptr == end && std::isfinite(out);
}

bool ParseSide(std::string_view text, int& out) {
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, out);
    return result.ec == std::errc() && result.ptr == end && out >= 1 && out <= 16384;
}

bool OneOf(const std::string& word, std::initializer_list<const char*> choices) {
    for (const char* c : choices) {
        if (word == c) return true;
    }
    return false;
}

}  // namespace

// Splits at the first 'x', so "640x480" gives 640 and 480, while "640x480x2" fails because "480x2"
// is not a whole number. The width may already be set when the height fails, so use the outputs
// only on true.
bool ParseWindowSize(std::string_view text, int& width, int& height) {
    const std::size_t x = text.find('x');
    return x != std::string_view::npos && ParseSide(text.substr(0, x), width) && ParseSide(text.substr(x + 1), height);
}

namespace {

/// Checks one command's words and fills its figures; returns the fault or "".
std::string Check(Command& c) {
    const auto& a = c.args;
    // Tests the number of words after the command name. The branches below index into the
    // arguments, so each calls this first or tests the size itself.
    const auto need = [&](std::size_t min, std::size_t max, const char* usage) -> std::string {
        if (a.size() < min || a.size() > max) return std::string("usage: ") + usage;
        return {};
    };
    std::string error;
    if (c.name == "wait") {
        if (!(error = need(1, 1, "wait SECONDS")).empty()) return error;
        if (!ParseSeconds(a[0], c.seconds)) return "wait: \"" + a[0] + "\" is not a number of seconds from 0 to 1e7";
    } else if (c.name == "frames") {
        if (!(error = need(1, 1, "frames N")).empty()) return error;
        if (!ParseCount(a[0], c.count)) return "frames: \"" + a[0] + "\" is not a whole number from 0 to 1e9";
    } else if (c.name == "step") {
        if (!(error = need(1, 2, "step SECONDS [COUNT]")).empty()) return error;
        if (!ParseSeconds(a[0], c.seconds)) return "step: \"" + a[0] + "\" is not a number of seconds from 0 to 1e7";
        // Without a COUNT the step is one frame. A given count of 0 is a fault here, whereas
        // "frames 0" is accepted.
        c.count = 1;
        if (a.size() > 1 && (!ParseCount(a[1], c.count) || c.count == 0)) return "step: \"" + a[1] + "\" is not a count of frames";
    } else if (c.name == "pointer") {
        if (!(error = need(3, 3, "pointer down|move|up X Y")).empty()) return error;
        if (!OneOf(a[0], {"down", "move", "up"})) return "pointer: \"" + a[0] + "\" is not down, move or up";
        if (!ParseCanvasCoordinate(a[1], c.x)) return "pointer: \"" + a[1] + "\" is not a canvas x";
        if (!ParseCanvasCoordinate(a[2], c.y)) return "pointer: \"" + a[2] + "\" is not a canvas y";
    } else if (c.name == "size") {
        if (!(error = need(1, 1, "size WIDTHxHEIGHT")).empty()) return error;
        if (!ParseWindowSize(a[0], c.width, c.height)) {
            return "size: \"" + a[0] + "\" is not WIDTHxHEIGHT from 1x1 to 16384x16384";
        }
    } else if (c.name == "vibration") {
        if (!(error = need(1, 1, "vibration on|none")).empty()) return error;
        if (!OneOf(a[0], {"on", "none"})) return "vibration: \"" + a[0] + "\" is not on or none";
    } else if (c.name == "seed") {
        if (!(error = need(1, 1, "seed N")).empty()) return error;
        const char* end = a[0].data() + a[0].size();
        // The seed is unsigned, so from_chars refuses a minus sign, and a value beyond 64 bits
        // comes back as an error rather than wrapping.
        const auto r = std::from_chars(a[0].data(), end, c.seed);
        if (r.ec != std::errc() || r.ptr != end) return "seed: \"" + a[0] + "\" is not a whole number";
    } else if (c.name == "tap" || c.name == "pause" || c.name == "resume" || c.name == "quit" || c.name == "start" ||
               c.name == "dump" || c.name == "setup") {
        if (!a.empty()) return c.name + " takes no arguments";
    } else if (c.name == "press" || c.name == "text") {
        if (!(error = need(1, 1, (c.name + " SCREEN/ELEMENT").c_str())).empty()) return error;
    } else if (c.name == "screenshot") {
        if (!(error = need(1, 1, "screenshot FILE")).empty()) return error;
    } else if (c.name == "hold") {
        if (!(error = need(2, 2, "hold SCREEN/ELEMENT SECONDS")).empty()) return error;
        if (!ParseSeconds(a[1], c.seconds)) return "hold: \"" + a[1] + "\" is not a number of seconds from 0 to 1e7";
    } else if (c.name == "key") {
        if (!(error = need(2, 2, "key NAME press|down|up")).empty()) return error;
        if (!ParseKeyName(a[0])) return "key: unknown key \"" + a[0] + "\" (escape, back, c, space, enter, f1)";
        if (!OneOf(a[1], {"press", "down", "up"})) return "key: \"" + a[1] + "\" is not press, down or up";
    } else if (c.name == "drive") {
        // Tested before the one-word policies, because "mix" takes four more words and would fail
        // their count.
        if (!a.empty() && a[0] == "mix") {
            if (!(error = need(5, 5, "drive mix PERFECT EARLY LATE MISS")).empty()) return error;
            long long total = 0;
            for (std::size_t i = 1; i < a.size(); ++i) {
                long long share = 0;
                if (!ParseCount(a[i], share) || share > 1000000) return "drive mix: \"" + a[i] + "\" is not a share from 0 to 1000000";
                // Shares are relative weights and need not add up to 100: "drive mix 3 1 0 0" is
                // valid. With four shares of at most 1000000 the total can't overflow; only a
                // total of 0 is refused, as it leaves nothing to choose from.
                total += share;
            }
            if (total == 0) return "drive mix: every share is 0";
            return {};
        }
        if (!(error = need(1, 1, "drive perfect|early|late|miss|mix")).empty()) return error;
        if (!OneOf(a[0], {"perfect", "early", "late", "miss"})) return "drive: unknown policy \"" + a[0] + "\"";
    } else if (c.name == "ads") {
        if (!(error = need(1, 4, "ads ready|none [finish|skip|fail] [SECONDS] [SKIP-SECONDS]")).empty()) return error;
        if (!OneOf(a[0], {"ready", "none"})) return "ads: \"" + a[0] + "\" is not ready or none";
        if (a.size() > 1 && !OneOf(a[1], {"finish", "skip", "fail"})) return "ads: \"" + a[1] + "\" is not finish, skip or fail";
        // A time that is left out keeps the Command's default, 0 for seconds and -1 for skipDelay.
        if (a.size() > 2 && !ParseSeconds(a[2], c.seconds)) return "ads: \"" + a[2] + "\" is not a number of seconds from 0 to 1e7";
        if (a.size() > 3 && !ParseSeconds(a[3], c.skipDelay)) return "ads: \"" + a[3] + "\" is not a number of seconds from 0 to 1e7";
    } else if (c.name == "clock") {
        if (!(error = need(1, 1, "clock +DURATION|-DURATION|LOCAL-ISO-TIME")).empty()) return error;
        // The sign tells a shift from an absolute time. An empty quoted word is no trouble here:
        // index 0 of an empty string reads its terminator, so it goes on to the date parser.
        if (a[0][0] == '+' || a[0][0] == '-') {
            const auto micros = platform::ParseDuration(a[0], error);
            if (!micros) return "clock: " + error;
            c.micros = *micros;
        } else if (!platform::ParseLocalDateTime(a[0], error)) {
            return "clock: " + error;
        }
    } else if (c.name == "store") {
        if (a.empty() || !OneOf(a[0], {"set", "tamper", "get", "plain"})) return "usage: store set|tamper|get|plain KEY int|float|string [VALUE]";
        // Reading forms take three words and writing forms four: "get coins int" against "set
        // coins int 5".
        const bool get = a[0] == "get" || a[0] == "plain";
        if (a.size() != (get ? 3u : 4u)) return get ? "usage: store " + a[0] + " KEY int|float|string" : "usage: store " + a[0] + " KEY int|float|string VALUE";
        if (!OneOf(a[2], {"int", "float", "string"})) return "store: \"" + a[2] + "\" is not int, float or string";
        // The value is parsed only to refuse a bad one early; the figure is thrown away and the
        // text stays in args. Any string value will do, even an empty one.
        if (!get && a[2] != "string") {
            const std::string& v = a[3];
            const char* end = v.data() + v.size();
            if (a[2] == "int") {
                int n;
                const auto r = std::from_chars(v.data(), end, n);
                if (r.ec != std::errc() || r.ptr != end) return "store: \"" + v + "\" is not a 32-bit integer";
            } else {
                float f;
                const auto r = std::from_chars(v.data(), end, f);
                if (r.ec != std::errc() || r.ptr != end) return "store: \"" + v + "\" is not a number";
            }
        }
    } else {
        return "unknown command \"" + c.name + "\"";
    }
    return {};
}

}  // namespace

// Blanks separate words, and '\r' counts as one so that lines ending in CRLF parse alike. A quote
// opens a quoted word only at the word's start; inside a bare word it is an ordinary character.
// There is no escape, so a quoted word can't contain a quote. A quoted "" gives an empty word,
// which still counts as an argument.
std::optional<std::vector<std::string>> SplitWords(const std::string& line, std::string& error) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
            ++i;
            continue;
        }
        std::string word;
        if (line[i] == '"') {
            const std::size_t close = line.find('"', i + 1);
            if (close == std::string::npos) {
                error = "a quoted word has no closing quote";
                return std::nullopt;
            }
            word = line.substr(i + 1, close - i - 1);
            // Scanning resumes right after the closing quote, so text touching it starts a new
            // word: "a"b gives a and b.
            i = close + 1;
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') word += line[i++];
        }
        words.push_back(std::move(word));
    }
    return words;
}

// Returns at the first fault. The commands before it are still in the result, so a caller has to
// test error before using them.
ParseResult ParseScenario(const std::string& text) {
    ParseResult result;
    std::istringstream in(text);
    std::string raw;
    int lineNumber = 0;
    while (std::getline(in, raw)) {
        ++lineNumber;
        // A '#' starts a comment unless it sits inside quotes.
        bool quoted = false;
        // In text "a#b" # note, the first '#' is kept and the line is cut at the second.
        for (std::size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] == '"') quoted = !quoted;
            if (raw[i] == '#' && !quoted) {
                raw.resize(i);
                break;
            }
        }
        std::string error;
        auto words = SplitWords(raw, error);
        if (!words) {
            result.error = "line " + std::to_string(lineNumber) + ": " + error;
            return result;
        }
        // Blank and comment lines give no command but have been counted, so reported numbers match
        // the script's own lines.
        if (words->empty()) continue;
        Command command;
        command.line = lineNumber;
        command.name = (*words)[0];
        command.args.assign(words->begin() + 1, words->end());
        std::string fault = Check(command);
        // Checked here because Check sees one command at a time. Comments and blank lines may
        // still come before setup.
        if (fault.empty() && command.name == "setup" && !result.commands.empty()) {
            fault = "setup must be the script's first command";
        }
        if (!fault.empty()) {
            result.error = "line " + std::to_string(lineNumber) + ": " + fault;
            return result;
        }
        result.commands.push_back(std::move(command));
    }
    return result;
}

}  // namespace sim
