// The part every durable preference store shares: all entries cached in
// memory (reads never leave it), and a set of keys whose value in memory is
// not yet stored. A write outside a batch, or the outermost EndBatch, hands
// every unsaved key to the back end's Commit as one atomic change; when that
// fails (a full disk, a full browser storage) the keys stay unsaved and go
// with the next commit that succeeds. So a batch is whole or absent in
// storage, and a later write never lands without an earlier failed one
// (the coins of a payment are never stored without what they bought).
#pragma once

#include "engine/PreferenceStore.h"
#include "platform/memory/MemoryPreferenceStore.h"

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class CachedPreferenceStore : public engine::PreferenceStore {
public:
    /// One key to store: its value, or nothing when the key is deleted.
    struct Change {
        std::string_view key;
        const PreferenceValue* value;
    };

    [[nodiscard]] int GetInt(std::string_view key, int defaultValue = 0) const final {
        return cache_.GetInt(key, defaultValue);
    }
    [[nodiscard]] float GetFloat(std::string_view key, float defaultValue = 0.0f) const final {
        return cache_.GetFloat(key, defaultValue);
    }
    [[nodiscard]] std::string GetString(std::string_view key, std::string_view defaultValue = {}) const final {
        return cache_.GetString(key, defaultValue);
    }
    [[nodiscard]] bool HasKey(std::string_view key) const final { return cache_.HasKey(key); }
    [[nodiscard]] std::vector<engine::PreferenceEntry> Entries() const final { return cache_.Entries(); }

    void SetInt(std::string_view key, int value) final { Write(key, value); }
    void SetFloat(std::string_view key, float value) final { Write(key, value); }
    void SetString(std::string_view key, std::string_view value) final { Write(key, std::string(value)); }
    void DeleteKey(std::string_view key) final;

    void BeginBatch() final { ++batchDepth_; }
    void EndBatch() final;

    /// Retries what is unsaved, then makes the committed writes durable.
    void Flush() final;

    /// Keys whose value in memory is not in storage yet.
    [[nodiscard]] std::size_t UnsavedCount() const { return unsaved_.size(); }

protected:
    ~CachedPreferenceStore() override = default;

    /// Stores every change in one atomic commit; false when none was stored.
    [[nodiscard]] virtual bool Commit(const std::vector<Change>& changes) = 0;
    /// Makes committed writes durable (a WAL checkpoint, a journal retry).
    virtual void Persist() {}

    /// A value read from storage when opening: cached, already saved.
    void Loaded(std::string_view key, PreferenceValue value) { cache_.Set(key, std::move(value)); }
    /// A key found deleted when opening (a replayed journal): gone, already saved.
    void Forget(std::string_view key) { cache_.DeleteKey(key); }
    /// A key that storage may have lost: written again with the next commit.
    void MarkUnsaved(std::string_view key);
    /// Every cached entry, for a back end that rebuilds its storage.
    void ForEachCached(const std::function<void(std::string_view, const PreferenceValue&)>& visit) const {
        cache_.ForEach(visit);
    }
    /// Commits what is unsaved now (a back end's destructor, an unbalanced batch).
    void SaveUnsaved();
    [[nodiscard]] int batchDepth() const { return batchDepth_; }

private:
    void Write(std::string_view key, PreferenceValue value);

    MemoryPreferenceStore cache_;
    std::set<std::string, std::less<>> unsaved_;
    int batchDepth_ = 0;
};

}  // namespace platform
