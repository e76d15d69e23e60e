// Moving a damaged store file out of the way, with its journal, under a name
// that never overwrites an earlier copy: at opening, and when the file goes
// bad while the game runs.
#pragma once

#include <filesystem>
#include <string>

namespace platform {

/// <path>.corrupt-YYYYMMDD-HHMMSS (local time), with -2, -3, ... when taken.
[[nodiscard]] std::filesystem::path AsideName(const std::filesystem::path& path);

/// Renames `path` and its -wal and -shm files to `aside` (a stale journal
/// left beside a new file would be replayed into it). False with `problem`
/// set when a rename fails.
[[nodiscard]] bool MoveAside(const std::filesystem::path& path, const std::filesystem::path& aside, std::string& problem);

}  // namespace platform
