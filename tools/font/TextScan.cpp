/*
 * Pulls texts out of two kinds of source and hands each to a visitor with its place. JSON is
 * parsed whole and walked recursively, the path growing with each key or index. C++ is scanned in
 * one pass over the bytes without a real parser: comments and character literals are skipped, and
 * a little state about the preceding token tells raw strings and digit separators apart. Escapes
 * in ordinary literals become UTF-8 through ReadEscape and AppendUtf8.
 */
#include "TextScan.h"

#include <nlohmann/json.hpp>

#include <cctype>

namespace font_tools {
namespace {

// The lead byte tells the length and each further byte carries six bits: U+00E9 gives 0xC0 | 3 and
// 0x80 | 0x29, the bytes C3 A9.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Visits string values only; object keys merely build the path, and numbers, booleans and nulls
// are passed over. A document that is itself one string has an empty path and is reported as "/".
void Walk(const nlohmann::json& value, const std::string& where, const TextVisitor& visit) {
    if (value.is_string()) {
        visit(where.empty() ? "/" : where, value.get<std::string>());
    } else if (value.is_object()) {
        for (const auto& [key, item] : value.items()) Walk(item, where + "/" + key, visit);
    } else if (value.is_array()) {
        for (std::size_t i = 0; i < value.size(); ++i) Walk(value[i], where + "/" + std::to_string(i), visit);
    }
}

bool IsIdentifierChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Reads up to `count` hex digits at `i`.
char32_t ReadHex(std::string_view s, std::size_t& i, std::size_t count) {
    char32_t value = 0;
    for (std::size_t n = 0; n < count && i < s.size() && std::isxdigit(static_cast<unsigned char>(s[i])); ++n, ++i) {
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(s[i])));
        value = value * 16 + static_cast<char32_t>(c <= '9' ? c - '0' : c - 'a' + 10);
    }
    // Stops early at a character that is no hex digit, leaving `i` on it; with no digit at all the
    // value is 0.
    return value;
}

// One escape after the backslash at `i - 1`, appended to `out`.
void ReadEscape(std::string_view s, std::size_t& i, std::string& out) {
    if (i >= s.size()) return;
    const char c = s[i++];
    switch (c) {
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case '0': out += '\0'; break;
        case 'x': out += static_cast<char>(ReadHex(s, i, 2)); break;
        case 'u': AppendUtf8(out, ReadHex(s, i, 4)); break;
        case 'U': AppendUtf8(out, ReadHex(s, i, 8)); break;
        default: out += c; break;
    }
}

}  // namespace

bool ScanJsonTexts(std::string_view bytes, const TextVisitor& visit, std::string& error) {
    // The false turns exceptions off; bad input comes back as a discarded value instead.
    const nlohmann::json document = nlohmann::json::parse(bytes, nullptr, false);
    if (document.is_discarded()) {
        error = "not valid JSON";
        return false;
    }
    Walk(document, "", visit);
    return true;
}

// Each literal is visited on its own, so "a" "b" makes two calls, and the name in an #include
// "..." counts as a literal too.
void ScanCppStrings(std::string_view s, const TextVisitor& visit) {
    int line = 1;
    std::size_t i = 0;
    std::string identifier;  // the identifier just before, for string prefixes (u8, L, R...)
    // In 1'000 the quote must not open a character literal, or the code after it would be
    // swallowed up to the next quote.
    bool inNumber = false;   // a ' inside a number is a digit separator
    while (i < s.size()) {
        const char c = s[i];
        if (c == '\n') ++line;
        if (c == '/' && i + 1 < s.size() && s[i + 1] == '/') {
            while (i < s.size() && s[i] != '\n') ++i;
            continue;
        }
        if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
            i += 2;
            while (i + 1 < s.size() && !(s[i] == '*' && s[i + 1] == '/')) line += s[i++] == '\n';
            i += 2;
            continue;
        }
        // Skipped whole because its content could mislead the scan: '"' would otherwise open a
        // string.
        if (c == '\'' && !inNumber) {
            for (++i; i < s.size() && s[i] != '\'' && s[i] != '\n'; ++i) {
                // Steps over the escaped character, so the quote in '\'' does not end the literal.
                if (s[i] == '\\') ++i;
            }
            ++i;
            identifier.clear();
            continue;
        }
        if (c == '"') {
            // Kept apart because a raw string moves `line` on while it is read; the text is
            // reported where it starts.
            const int startLine = line;
            std::string text;
            if (!identifier.empty() && identifier.back() == 'R') {
                const std::size_t open = s.find('(', i + 1);
                if (open == std::string_view::npos) return;
                // The delimiter between the quote and the parenthesis is part of the end mark:
                // R"x(a)"b)x" ends at )x", so its text is a)"b. A raw string with no end stops the
                // scan.
                const std::string close = ")" + std::string(s.substr(i + 1, open - i - 1)) + "\"";
                const std::size_t end = s.find(close, open + 1);
                if (end == std::string_view::npos) return;
                text = std::string(s.substr(open + 1, end - open - 1));
                for (char t : text) line += t == '\n';
                i = end + close.size();
            } else {
                for (++i; i < s.size() && s[i] != '"' && s[i] != '\n'; ) {
                    if (s[i] == '\\') {
                        ++i;
                        ReadEscape(s, i, text);
                    } else {
                        text += s[i++];
                    }
                }
                ++i;
            }
            visit("line " + std::to_string(startLine), text);
            identifier.clear();
            inNumber = false;
            continue;
        }
        if (IsIdentifierChar(c)) {
            // A digit starts a number only when no identifier is under way, so x1 stays a name.
            // Letters after the digit, as in 0xFF or 10u, remain part of the number.
            if (identifier.empty() && !inNumber && std::isdigit(static_cast<unsigned char>(c))) inNumber = true;
            if (!inNumber) identifier += c;
        } else if (!(inNumber && (c == '\'' || c == '.'))) {
            // Any other character, a space included, ends the token, so a prefix such as R counts
            // only when it touches the quote.
            identifier.clear();
            inNumber = false;
        }
        ++i;
    }
}

}  // namespace font_tools
