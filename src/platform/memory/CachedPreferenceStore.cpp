/*
 * A change goes into the cache first and its key into the unsaved set; outside a batch SaveUnsaved
 * follows at once, inside one it waits for the outermost EndBatch.
 */
#include "platform/memory/CachedPreferenceStore.h"

#include <cassert>

namespace platform {

void CachedPreferenceStore::Write(std::string_view key, PreferenceValue value) {
    // The cache takes the value even when storage does not, so play goes on.
    cache_.Set(key, std::move(value));
    MarkUnsaved(key);
    if (batchDepth_ == 0) SaveUnsaved();
}

void CachedPreferenceStore::DeleteKey(std::string_view key) {
    cache_.DeleteKey(key);
    MarkUnsaved(key);
    if (batchDepth_ == 0) SaveUnsaved();
}

void CachedPreferenceStore::EndBatch() {
    assert(batchDepth_ > 0 && "EndBatch without BeginBatch");
    // With two nested batches the first call takes the depth from 2 to 1 and returns; the second
    // reaches 0 and saves.
    if (batchDepth_ == 0 || --batchDepth_ > 0) return;
    SaveUnsaved();
}

void CachedPreferenceStore::Flush() {
    if (batchDepth_ == 0) SaveUnsaved();
    Persist();
}

void CachedPreferenceStore::MarkUnsaved(std::string_view key) {
    if (unsaved_.find(key) == unsaved_.end()) unsaved_.emplace(key);
}

void CachedPreferenceStore::SaveUnsaved() {
    if (unsaved_.empty()) return;
    std::vector<Change> changes;
    changes.reserve(unsaved_.size());
    // A deleted key is gone from the cache, so Find gives null, which marks a deletion. Keys and
    // values point into unsaved_ and cache_, not at copies.
    for (const std::string& key : unsaved_) changes.push_back({key, cache_.Find(key)});
    if (Commit(changes)) unsaved_.clear();
}

}  // namespace platform
