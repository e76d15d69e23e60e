/*
 * Binds one fixed key to the static LocalStorage calls, so reads, writes and removals through this
 * object touch only that entry.
 */
#include "platform/web/LocalStorageEntry.h"

#include "platform/web/LocalStorage.h"

namespace platform {

std::optional<std::string> LocalStorageEntry::Read() const { return LocalStorage::GetItem(key_); }

// On success `why` keeps its old content, so callers look at the result first.
bool LocalStorageEntry::Write(const std::string& text, std::string& why) {
    switch (LocalStorage::SetItem(key_, text)) {
        case StorageResult::Ok: return true;
        case StorageResult::Full: why = "the browser's storage for this game is full"; break;
        case StorageResult::Refused: why = "the browser does not let the game save"; break;
    }
    return false;
}

void LocalStorageEntry::Remove() { (void)LocalStorage::RemoveItem(key_); }

}  // namespace platform
