// A preference store in front of another that counts what the game writes:
// entries written or deleted, and commits (an outermost batch, or a write
// outside any batch). The debug view shows the rate; one addition a write.
#pragma once

#include "engine/PreferenceStore.h"

#include <cstdint>

namespace platform {

class CountingPreferenceStore final : public engine::PreferenceStore {
public:
    /// `inner` must outlive this store.
    explicit CountingPreferenceStore(engine::PreferenceStore& inner) : inner_(inner) {}

    [[nodiscard]] int GetInt(std::string_view key, int defaultValue) const override;
    [[nodiscard]] float GetFloat(std::string_view key, float defaultValue) const override;
    [[nodiscard]] std::string GetString(std::string_view key, std::string_view defaultValue) const override;
    void SetInt(std::string_view key, int value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;
    [[nodiscard]] bool HasKey(std::string_view key) const override;
    [[nodiscard]] std::vector<engine::PreferenceEntry> Entries() const override { return inner_.Entries(); }
    void DeleteKey(std::string_view key) override;
    void BeginBatch() override;
    void EndBatch() override;
    void Flush() override;

    /// Entries written or deleted since the start.
    [[nodiscard]] std::int64_t writes() const { return writes_; }
    /// Atomic commits since the start.
    [[nodiscard]] std::int64_t commits() const { return commits_; }

private:
    void Wrote();

    engine::PreferenceStore& inner_;
    std::int64_t writes_ = 0;
    std::int64_t commits_ = 0;
    int batchDepth_ = 0;
};

}  // namespace platform
