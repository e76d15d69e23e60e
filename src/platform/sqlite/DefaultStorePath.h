// Where the desktop game keeps its preference file.
#pragma once

#include <filesystem>

namespace platform {

/// $XDG_DATA_HOME/brellow/brellow.db, else ~/.local/share/brellow/brellow.db;
/// brellow.db in the working folder when neither variable helps.
[[nodiscard]] std::filesystem::path DefaultStorePath();

}  // namespace platform
