// Preference store held in memory only: the back end of unit tests, the
// read cache of the SQLite store, and the fallback when no file can be
// written. Batches only count their nesting; nothing is ever durable.
#pragma once

#include "engine/PreferenceStore.h"

#include <functional>
#include <map>
#include <string>
#include <variant>

namespace platform {

using PreferenceValue = engine::PreferenceValue;

class MemoryPreferenceStore final : public engine::PreferenceStore {
public:
    [[nodiscard]] int GetInt(std::string_view key, int defaultValue = 0) const override;
    [[nodiscard]] float GetFloat(std::string_view key, float defaultValue = 0.0f) const override;
    [[nodiscard]] std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;

    void SetInt(std::string_view key, int value) override { Set(key, value); }
    void SetFloat(std::string_view key, float value) override { Set(key, value); }
    void SetString(std::string_view key, std::string_view value) override { Set(key, std::string(value)); }

    [[nodiscard]] bool HasKey(std::string_view key) const override;
    [[nodiscard]] std::vector<engine::PreferenceEntry> Entries() const override;
    void DeleteKey(std::string_view key) override;

    void BeginBatch() override { ++batchDepth_; }
    void EndBatch() override;
    void Flush() override {}

    /// Stores `value` under `key`, replacing any entry of any kind.
    void Set(std::string_view key, PreferenceValue value);
    /// The entry of `key`, or null when absent.
    [[nodiscard]] const PreferenceValue* Find(std::string_view key) const;
    /// Every entry in key order.
    void ForEach(const std::function<void(std::string_view, const PreferenceValue&)>& visit) const;

private:
    // Transparent comparator: lookups by string_view need no temporary string.
    std::map<std::string, PreferenceValue, std::less<>> entries_;
    int batchDepth_ = 0;
};

}  // namespace platform
