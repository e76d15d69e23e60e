// What the window tests' players share: files read whole, their last line,
// the window point of a laid-out element, a shell command.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace testing_support {

inline std::string ReadWhole(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

/// The last line of `text`, without its line break.
inline std::string LastLine(const std::string& text) {
    const std::size_t end = text.find_last_not_of('\n');
    if (end == std::string::npos) return {};
    const std::size_t start = text.rfind('\n', end);
    return text.substr(start == std::string::npos ? 0 : start + 1, end - (start == std::string::npos ? 0 : start + 1) + 1);
}

/// The window point of an element that ui.json lays out from the centre or the
/// bottom edge, in a window 960 high (half the reference canvas's height) and
/// at least 540 wide, so the canvas keeps the reference's height.
inline std::string WindowPoint(const nlohmann::json& layout, const char* path, int windowWidth = 540) {
    const auto& p = layout.at(path).at("position");
    return std::to_string((windowWidth + p[0].get<int>()) / 2) + " " + std::to_string((960 - p[1].get<int>()) / 2);
}

inline int Shell(const std::string& command) { return std::system(command.c_str()); }

}  // namespace testing_support
