// The characters the labels' atlas holds, read from assets/fonts/glyphs.txt:
// what bake_font bakes and what the build's text check holds every text to.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace font_tools {

class GlyphSet {
public:
    /// Lines "U+XXXX" or "U+XXXX..U+YYYY", each may be followed by a comment;
    /// '#' starts a comment line. Nothing with `error` set ("name:line: what").
    [[nodiscard]] static std::optional<GlyphSet> Parse(std::string_view text, const std::string& name,
                                                       std::string& error);

    [[nodiscard]] bool Contains(char32_t codePoint) const;
    /// Ascending, each once.
    [[nodiscard]] const std::vector<char32_t>& codePoints() const { return codePoints_; }

private:
    std::vector<char32_t> codePoints_;
};

}  // namespace font_tools
