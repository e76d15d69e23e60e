/*
 * Turns the text of a glyph list into a sorted set of code points and answers membership questions
 * on it. Parse eats the text line by line, lets ReadCodePoint consume each number from the front
 * of the line, and gathers ranges in file order. Only after the last line does it sort and drop
 * duplicates, which Contains relies on for its binary search. The first bad line ends the parse
 * with an error and no set.
 */
#include "GlyphSet.h"

#include <algorithm>
#include <cctype>

namespace font_tools {
namespace {

constexpr char32_t kMaxCodePoint = 0x10FFFF;
// A range wider than this is a typo, not an atlas: it would bake for minutes.
constexpr char32_t kMaxRange = 4096;

// Consumes "U+" and its hex digits from the front of `rest`, leaving whatever follows for the
// caller. A failure may already have eaten the "U+", so `rest` is of no use after one. At least
// four digits are needed: "U+41" fails, "U+0041" gives 65.
bool ReadCodePoint(std::string_view& rest, char32_t& out) {
    if (rest.size() < 3 || rest.substr(0, 2) != "U+") return false;
    rest.remove_prefix(2);
    std::size_t digits = 0;
    char32_t value = 0;
    // Seven digits at most keep `value` within 28 bits, so it cannot overflow before the range
    // test below.
    while (digits < rest.size() && digits < 7 && std::isxdigit(static_cast<unsigned char>(rest[digits]))) {
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(rest[digits])));
        value = value * 16 + static_cast<char32_t>(c <= '9' ? c - '0' : c - 'a' + 10);
        ++digits;
    }
    if (digits < 4 || value > kMaxCodePoint) return false;
    rest.remove_prefix(digits);
    out = value;
    return true;
}

}  // namespace

std::optional<GlyphSet> GlyphSet::Parse(std::string_view text, const std::string& name, std::string& error) {
    GlyphSet set;
    int lineNumber = 0;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        // The last line may lack its line break; then `end` is the text's size, and the clamp
        // keeps the prefix from running past it.
        text.remove_prefix(std::min(end + 1, text.size()));
        ++lineNumber;
        while (!line.empty() && std::isspace(static_cast<unsigned char>(line.front()))) line.remove_prefix(1);
        if (line.empty() || line.front() == '#') continue;

        const auto fail = [&](const std::string& what) {
            error = name + ":" + std::to_string(lineNumber) + ": " + what;
            return std::nullopt;
        };
        char32_t first = 0, last = 0;
        if (!ReadCodePoint(line, first)) return fail("expected a code point such as U+0041 or a range U+0020..U+007E");
        last = first;
        if (line.substr(0, 2) == "..") {
            line.remove_prefix(2);
            if (!ReadCodePoint(line, last)) return fail("expected the code point that ends the range after '..'");
        }
        // Rejects leftovers such as a stray letter or a fifth dot right after the number. A
        // carriage return counts as space, so CRLF files pass.
        if (!line.empty() && !std::isspace(static_cast<unsigned char>(line.front()))) {
            return fail("a space must part the code points from the comment");
        }
        if (last < first) return fail("the range ends before it starts");
        // Both ends count: U+0000..U+0FFF differs by 4095 and passes with 4096 code points,
        // U+0000..U+1000 is refused.
        if (last - first >= kMaxRange) return fail("a range of more than " + std::to_string(kMaxRange) + " code points");
        for (char32_t cp = first; cp <= last; ++cp) set.codePoints_.push_back(cp);
    }
    std::sort(set.codePoints_.begin(), set.codePoints_.end());
    set.codePoints_.erase(std::unique(set.codePoints_.begin(), set.codePoints_.end()), set.codePoints_.end());
    // Must follow the sort, as Contains searches by halves. An empty list fails here too.
    if (!set.Contains('?')) {
        error = name + ": the set must hold '?' (U+003F): it stands in for any character the atlas lacks";
        return std::nullopt;
    }
    return set;
}

bool GlyphSet::Contains(char32_t codePoint) const {
    return std::binary_search(codePoints_.begin(), codePoints_.end(), codePoint);
}

}  // namespace font_tools
