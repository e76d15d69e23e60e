/*
 * Keeps the entries as variants in one ordered map, which every lookup searches by key. The typed
 * getters hand back the caller's default both for an absent key and for one that holds another
 * kind.
 */
#include "platform/memory/MemoryPreferenceStore.h"

#include <cassert>

namespace platform {

int MemoryPreferenceStore::GetInt(std::string_view key, int defaultValue) const {
    const auto it = entries_.find(key);
    if (it == entries_.end()) return defaultValue;
    const int* value = std::get_if<int>(&it->second);
    return value ? *value : defaultValue;
}

float MemoryPreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    const auto it = entries_.find(key);
    if (it == entries_.end()) return defaultValue;
    // No conversion between kinds: after SetInt("a", 3), GetFloat("a", 1.0f) finds no float in the
    // variant and returns 1.0f.
    const float* value = std::get_if<float>(&it->second);
    return value ? *value : defaultValue;
}

std::string MemoryPreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const auto it = entries_.find(key);
    if (it == entries_.end()) return std::string(defaultValue);
    const std::string* value = std::get_if<std::string>(&it->second);
    return value ? *value : std::string(defaultValue);
}

bool MemoryPreferenceStore::HasKey(std::string_view key) const { return entries_.find(key) != entries_.end(); }

std::vector<engine::PreferenceEntry> MemoryPreferenceStore::Entries() const {
    return {entries_.begin(), entries_.end()};
}

void MemoryPreferenceStore::DeleteKey(std::string_view key) {
    const auto it = entries_.find(key);
    if (it != entries_.end()) entries_.erase(it);
}

void MemoryPreferenceStore::EndBatch() {
    assert(batchDepth_ > 0 && "EndBatch without BeginBatch");
    // Where assert is compiled out, the depth still stops at 0 rather than going negative.
    if (batchDepth_ > 0) --batchDepth_;
}

void MemoryPreferenceStore::Set(std::string_view key, PreferenceValue value) {
    const auto it = entries_.find(key);
    if (it != entries_.end()) {
        it->second = std::move(value);
    } else {
        // The owning key string is built only for a new entry; replacing a value leaves the stored
        // key alone.
        entries_.emplace(std::string(key), std::move(value));
    }
}

// The pointer aims at the map's own value: it stays valid while other keys come and go, shows a
// later Set of this key, and dangles once the key is deleted.
const PreferenceValue* MemoryPreferenceStore::Find(std::string_view key) const {
    const auto it = entries_.find(key);
    return it == entries_.end() ? nullptr : &it->second;
}

void MemoryPreferenceStore::ForEach(const std::function<void(std::string_view, const PreferenceValue&)>& visit) const {
    for (const auto& [key, value] : entries_) visit(key, value);
}

}  // namespace platform
