/*
 * Resolves sprite names to shader shapes through a small linear table, and splits the text out of
 * names that carry a word prefix.
 */
#include "render/UiSprites.h"

namespace render {

bool FindSprite(std::string_view name, UiShape& shape) {
    struct Entry {
        std::string_view name;
        UiShape shape;
    };
    static constexpr Entry kSprites[] = {{"", UiShape::Panel},        {"circle", UiShape::Circle},
                                         {"ring", UiShape::Ring},     {"coin", UiShape::Coin},
                                         {"gauge", UiShape::Gauge},   {"needle", UiShape::Needle},
                                         {"star", UiShape::Star},     {"arrow", UiShape::Arrow},
                                         {"arc", UiShape::Arc}};
    for (const Entry& e : kSprites) {
        if (e.name == name) {
            shape = e.shape;
            return true;
        }
    }
    // The shape is set even on failure, so the caller can still draw a panel.
    shape = UiShape::Panel;
    return false;
}

bool FindWordSprite(std::string_view name, std::string_view& text) {
    constexpr std::string_view kPrefix = "word:";
    // "word:GO" yields "GO", while "word:" alone is rejected. The result views into name and lives
    // no longer than its characters.
    if (name.size() <= kPrefix.size() || name.substr(0, kPrefix.size()) != kPrefix) return false;
    text = name.substr(kPrefix.size());
    return true;
}

}  // namespace render
