// Platform key-value store of ints, floats and strings.
//
// Each key holds one value of one kind; reading a key with another kind's
// getter returns the caller's default, like a fresh key. Back ends: SQLite
// (desktop, headless), localStorage (web), memory (unit tests).
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

/// One stored value; the alternative held is the entry's kind.
using PreferenceValue = std::variant<int, float, std::string>;
/// A key and its value, as Entries lists them.
using PreferenceEntry = std::pair<std::string, PreferenceValue>;

class PreferenceStore {
public:
    virtual ~PreferenceStore() = default;

    /// Value of `key`, or `defaultValue` when absent or of another kind.
    [[nodiscard]] virtual int GetInt(std::string_view key, int defaultValue = 0) const = 0;
    [[nodiscard]] virtual float GetFloat(std::string_view key, float defaultValue = 0.0f) const = 0;
    [[nodiscard]] virtual std::string GetString(std::string_view key, std::string_view defaultValue = {}) const = 0;

    /// Writes replace any earlier value of the key, whatever its kind.
    virtual void SetInt(std::string_view key, int value) = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;

    [[nodiscard]] virtual bool HasKey(std::string_view key) const = 0;
    /// Every entry, ordered by key: what a tool copies (a session recording's start).
    [[nodiscard]] virtual std::vector<PreferenceEntry> Entries() const = 0;
    virtual void DeleteKey(std::string_view key) = 0;

    /// Groups the writes up to the matching EndBatch into one atomic commit:
    /// after a crash either all of them or none are stored. Batches nest;
    /// the outermost EndBatch commits. Outside a batch every write is its
    /// own atomic commit.
    virtual void BeginBatch() = 0;
    virtual void EndBatch() = 0;

    /// Makes every committed write durable (called on pause and quit).
    virtual void Flush() = 0;
};

/// Scoped batch: writes inside its lifetime land together or not at all.
class PreferenceBatch {
public:
    explicit PreferenceBatch(PreferenceStore& store) : store_(store) { store_.BeginBatch(); }
    ~PreferenceBatch() { store_.EndBatch(); }
    PreferenceBatch(const PreferenceBatch&) = delete;
    PreferenceBatch& operator=(const PreferenceBatch&) = delete;

private:
    PreferenceStore& store_;
};

}  // namespace engine
