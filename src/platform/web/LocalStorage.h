// The browser's localStorage, reached from C++. Every call is synchronous;
// one SetItem or RemoveItem is atomic in the browser.
#pragma once

#include <optional>
#include <string>

namespace platform {

enum class StorageResult {
    Ok,
    Full,     ///< the origin's quota is used up
    Refused,  ///< no storage at all (blocked by the user, private mode, sandbox)
};

class LocalStorage {
public:
    LocalStorage() = delete;

    /// Whether the page may read localStorage at all.
    [[nodiscard]] static bool Available();
    [[nodiscard]] static int Length();
    /// The key at `index` (0..Length()-1), nullopt past the end.
    [[nodiscard]] static std::optional<std::string> KeyAt(int index);
    [[nodiscard]] static std::optional<std::string> GetItem(const std::string& key);
    static StorageResult SetItem(const std::string& key, const std::string& value);
    static StorageResult RemoveItem(const std::string& key);
};

}  // namespace platform
