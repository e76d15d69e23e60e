/*
 * Finds an unused timestamped name and renames a database file and its journal files to it.
 * AsideName only picks the name and reserves nothing, so MoveAside should follow promptly with the
 * result. The main file moves first, then whichever sidecars exist.
 */
#include "platform/sqlite/StoreFileAside.h"

#include "platform/common/LocalTime.h"
#include "platform/common/SystemClock.h"

#include <cstdio>
#include <string_view>
#include <system_error>

namespace platform {
namespace {

namespace fs = std::filesystem;

// The journal files that travel with a database file.
constexpr const char* kSidecars[] = {"-wal", "-shm"};

fs::path WithSuffix(const fs::path& path, std::string_view suffix) { return fs::path(path.string() + std::string(suffix)); }

// Looks at the link itself rather than its target, so a dangling symlink also counts as a taken
// name.
bool Exists(const fs::path& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

}  // namespace

fs::path AsideName(const fs::path& path) {
    const engine::LocalDateTime now = UtcMicrosToLocal(SystemClock().NowUtcMicros());
    // The suffix is 24 characters with a four-digit year, 25 with the terminator, so it fits.
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, ".corrupt-%04d%02d%02d-%02d%02d%02d", now.year, now.month, now.day, now.hour,
                  now.minute, now.second);
    const fs::path base = WithSuffix(path, stamp);
    fs::path candidate = base;
    // A leftover -wal also makes a name taken, since the move would collide with it. If base and
    // base-2 are taken, the loop ends with base-3.
    for (int n = 2; Exists(candidate) || Exists(WithSuffix(candidate, "-wal")); ++n) {
        candidate = WithSuffix(base, std::string(1, '-').append(std::to_string(n)));
    }
    return candidate;
}

bool MoveAside(const fs::path& path, const fs::path& aside, std::string& problem) {
    std::error_code ec;
    fs::rename(path, aside, ec);
    if (ec) {
        problem = "could not move it to " + aside.string() + ": " + ec.message();
        return false;
    }
    for (const char* sidecar : kSidecars) {
        const fs::path from = WithSuffix(path, sidecar);
        if (!Exists(from)) continue;
        fs::rename(from, WithSuffix(aside, sidecar), ec);
        if (ec) {
            problem = "moved it to " + aside.string() + " but could not move " + from.string() + ": " + ec.message();
            // The main file has already moved by now and is not put back, so false does not mean
            // that `path` is still in place.
            return false;
        }
    }
    return true;
}

}  // namespace platform
