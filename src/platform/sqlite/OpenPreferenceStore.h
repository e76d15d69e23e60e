// Opening the game's preference file so that the game always gets a store:
// an unreadable file is moved aside and a fresh one started, a file that
// cannot be written is read and played from in memory, and when no file can
// be used at all the game plays on with a store in memory.
#pragma once

#include "engine/PreferenceStore.h"

#include <filesystem>
#include <memory>
#include <string>

namespace platform {

struct PreferenceStoreStatus {
    /// False when the store lives in memory only: nothing is saved this session.
    bool persistent = false;
    /// True when the memory store started from a file that cannot be written
    /// (a write-protected file or folder, a read-only disk).
    bool readOnly = false;
    /// Where an unreadable file was moved; empty when none was.
    std::filesystem::path movedAside;
    /// What went wrong, as logged; empty when the file opened cleanly.
    std::string message;
};

/// Opens or creates the SQLite store at `path` (and its folder). Never
/// fails: problems are logged through engine::Log::Error and described in
/// `status` when given.
[[nodiscard]] std::unique_ptr<engine::PreferenceStore> OpenPreferenceStore(const std::filesystem::path& path,
                                                                           PreferenceStoreStatus* status = nullptr);

}  // namespace platform
