// The protected preference store: every saved value except the sound
// switches goes through it. A value K is stored in the clear beside
// K + "_encryption_check" (MD5 of the value mixed with the private key and
// one of four short keys) and K + "_used_key" (which short key); a read whose
// check fails returns the caller's default. It detects hand edits only.
//
// Static operations over one bound context (store, random generator, keys),
// set once by the scene before any component loads its saved state.
#pragma once

#include "game/core/PrefsKeys.h"

#include "engine/PreferenceStore.h"

#include <string>
#include <string_view>

namespace engine {
class Random;
}  // namespace engine

namespace brellow {

class EncryptedPrefs {
public:
    EncryptedPrefs() = delete;

    /// Binds the store, the generator that picks the short key and the key
    /// texts; none is owned and all must outlive every call. Pass null to unbind.
    static void Bind(engine::PreferenceStore* store, engine::Random* random, const PrefsKeys* keys);

    /// Binds `store` and `keys` for reading checks (no writes: no generator)
    /// while it lives, then puts back what was bound before: a recorder may
    /// read a running game's store.
    class ReadBinding {
    public:
        ReadBinding(engine::PreferenceStore& store, const PrefsKeys& keys);
        ~ReadBinding();
        ReadBinding(const ReadBinding&) = delete;
        ReadBinding& operator=(const ReadBinding&) = delete;

    private:
        engine::PreferenceStore* store_;
        engine::Random* random_;
        const PrefsKeys* keys_;
    };

    /// Each Set writes the value and its two check entries in one batch, so
    /// a crash never leaves a value without a matching check.
    static void SetInt(std::string_view key, int value);
    /// The check covers floor(value * 1000): changes below the third decimal pass.
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);

    /// The stored value when its check passes, else `defaultValue`.
    [[nodiscard]] static int GetInt(std::string_view key) { return GetInt(key, 0); }
    [[nodiscard]] static int GetInt(std::string_view key, int defaultValue);
    [[nodiscard]] static float GetFloat(std::string_view key) { return GetFloat(key, 0.0f); }
    [[nodiscard]] static float GetFloat(std::string_view key, float defaultValue);
    [[nodiscard]] static std::string GetString(std::string_view key) { return GetString(key, {}); }
    [[nodiscard]] static std::string GetString(std::string_view key, std::string_view defaultValue);

    /// Whether `value`, stored under `key`, passes the check entries stored beside it.
    [[nodiscard]] static bool Passes(std::string_view key, const engine::PreferenceValue& value);
    /// Whether `key` names one of the check entries kept beside a value.
    [[nodiscard]] static bool IsCheckEntry(std::string_view key);

    /// True when the value entry exists, whether or not its check passes.
    [[nodiscard]] static bool HasKey(std::string_view key);
    /// Deletes the value and both check entries.
    static void DeleteKey(std::string_view key);

private:
    /// Lower-case hexadecimal MD5 of the UTF-8 bytes of `strToEncrypt`.
    [[nodiscard]] static std::string Md5(std::string_view strToEncrypt);
    /// Writes the two check entries of `key` for a value of `type` whose text is `value`.
    static void SaveEncryption(std::string_view key, std::string_view type, std::string_view value);
    /// Whether the stored check entries of `key` match `value`.
    [[nodiscard]] static bool CheckEncryption(std::string_view key, std::string_view type, std::string_view value);
};

}  // namespace brellow
