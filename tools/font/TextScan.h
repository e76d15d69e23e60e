// Finds the texts a file can put on screen: every string value of a JSON
// data file, every string literal of a C++ source (comments skipped).
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace font_tools {

/// `where` names the text's place ("/screens/0/label", "line 12"); `text` is UTF-8.
using TextVisitor = std::function<void(const std::string& where, const std::string& text)>;

/// False with `error` set when the bytes are not JSON.
[[nodiscard]] bool ScanJsonTexts(std::string_view bytes, const TextVisitor& visit, std::string& error);
/// Escapes decoded (\n, \x41, \u00E9, \U0001F600); raw strings as written.
void ScanCppStrings(std::string_view source, const TextVisitor& visit);

}  // namespace font_tools
