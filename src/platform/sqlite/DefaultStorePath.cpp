#include "platform/sqlite/DefaultStorePath.h"

#include <cstdlib>

namespace platform {

std::filesystem::path DefaultStorePath() {
    const std::filesystem::path file = std::filesystem::path("brellow") / "brellow.db";
    // The XDG rules say a relative XDG_DATA_HOME is to be ignored.
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && std::filesystem::path(dataHome).is_absolute()) return dataHome / file;
    const char* home = std::getenv("HOME");
    if (home && *home) return std::filesystem::path(home) / ".local" / "share" / file;
    return "brellow.db";
}

}  // namespace platform
