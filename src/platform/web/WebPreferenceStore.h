// Preference store in the browser's localStorage: key K is the entry
// "brellow:K" holding tagged text ("i:42", "f:0.5", "s:text").
//
// Every entry is cached in memory when the store opens, so reads never call
// into the browser. A write outside a batch is one setItem, stored at once.
// A batch is staged in memory; the outermost EndBatch writes it first as one
// journal entry ("brellow~journal"), then applies it, then removes the
// journal; opening the store replays a journal left behind, so a tab closed
// at any instant leaves a batch wholly there or not at all. When storage is
// refused or full the problem is reported once and play goes on from memory.
#pragma once

#include "engine/PreferenceStore.h"
#include "platform/memory/MemoryPreferenceStore.h"
#include "platform/web/LocalStorage.h"
#include "platform/web/PreferenceText.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class WebPreferenceStore final : public engine::PreferenceStore {
public:
    /// Told once per kind of storage problem, with a sentence for the player.
    using ProblemHandler = std::function<void(std::string_view message)>;

    inline static constexpr std::string_view kPrefix = "brellow:";
    inline static constexpr std::string_view kJournalKey = "brellow~journal";

    /// Reads every entry (replaying a journal left by a closed tab).
    explicit WebPreferenceStore(ProblemHandler onProblem = {});
    ~WebPreferenceStore() override;

    [[nodiscard]] int GetInt(std::string_view key, int defaultValue = 0) const override {
        return cache_.GetInt(key, defaultValue);
    }
    [[nodiscard]] float GetFloat(std::string_view key, float defaultValue = 0.0f) const override {
        return cache_.GetFloat(key, defaultValue);
    }
    [[nodiscard]] std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override {
        return cache_.GetString(key, defaultValue);
    }
    [[nodiscard]] bool HasKey(std::string_view key) const override { return cache_.HasKey(key); }

    void SetInt(std::string_view key, int value) override { Write(key, value); }
    void SetFloat(std::string_view key, float value) override { Write(key, value); }
    void SetString(std::string_view key, std::string_view value) override { Write(key, std::string(value)); }
    void DeleteKey(std::string_view key) override;

    void BeginBatch() override { ++batchDepth_; }
    void EndBatch() override;

    /// Retries a journal that could not be applied; localStorage itself needs no flush.
    void Flush() override;

    /// False when localStorage is refused: nothing is saved this session.
    [[nodiscard]] bool persistent() const { return available_; }

private:
    void Load();
    void Write(std::string_view key, PreferenceValue value);
    void Stage(PreferenceOp op);
    /// Writes `ops` to localStorage, through the journal when more than one.
    void Commit(std::vector<PreferenceOp> ops);
    [[nodiscard]] bool Apply(const PreferenceOp& op);
    void Report(StorageResult result);

    ProblemHandler onProblem_;
    MemoryPreferenceStore cache_;
    std::vector<PreferenceOp> staged_;   // writes of the open batch
    std::vector<PreferenceOp> pending_;  // journalled but not yet all applied
    int batchDepth_ = 0;
    bool available_ = false;
    bool reportedFull_ = false;
    bool reportedRefused_ = false;
};

}  // namespace platform
