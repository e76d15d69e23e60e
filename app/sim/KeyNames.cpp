/*
 * Translates keys to scenario words and back; ParseKeyName searches KeyName's own answers, so a
 * new word is added in one place.
 */
#include "sim/KeyNames.h"

namespace sim {

std::string_view KeyName(engine::Key key) {
    switch (key) {
        case engine::Key::C: return "c";
        case engine::Key::Space: return "space";
        case engine::Key::Enter: return "enter";
        case engine::Key::Debug: return "f1";
        case engine::Key::Escape:
        // Count is no key, but it falls through to "escape" as well.
        case engine::Key::Count: break;
    }
    return "escape";
}

std::optional<engine::Key> ParseKeyName(std::string_view word) {
    // KeyName never returns this alias, so the search below would miss it.
    if (word == "back") return engine::Key::Escape;
    for (std::size_t i = 0; i < static_cast<std::size_t>(engine::Key::Count); ++i) {
        const auto key = static_cast<engine::Key>(i);
        if (word == KeyName(key)) return key;
    }
    return std::nullopt;
}

}  // namespace sim
