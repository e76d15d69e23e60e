/*
 * Wraps the browser's localStorage in calls that return plain values or a result code. Each method
 * passes C strings to a JavaScript bridge. Strings coming back go through Take, which turns a null
 * pointer into nullopt and frees the buffer, and write codes go through ToResult. Nothing is
 * cached, so every call reaches the browser.
 */
#include "platform/web/LocalStorage.h"

#include <emscripten/emscripten.h>

#include <cstdlib>

// Each bridge catches what the browser throws (SecurityError when storage is
// blocked, QuotaExceededError when full): the wasm side never sees a throw.
// Strings come back in malloc'd UTF-8 that the caller frees.

EM_JS(int, brellow_ls_available, (), {
    try {
        // Merely reading this property can throw when storage is blocked, so it belongs inside the
        // try.
        const storage = window.localStorage;
        return storage && typeof storage.length === 'number' ? 1 : 0;
    } catch (e) {
        return 0;
    }
});

// A failure counts as zero entries, so a loop over the indexes simply does nothing.
EM_JS(int, brellow_ls_length, (), {
    try { return window.localStorage.length; } catch (e) { return 0; }
});

// An index past the end gives null, returned as pointer 0. The buffer is sized in UTF-8 bytes
// rather than characters: "é" needs 2 plus the terminator, so 3.
EM_JS(char*, brellow_ls_key, (int index), {
    let text = null;
    try { text = window.localStorage.key(index); } catch (e) {}
    if (text === null) return 0;
    const size = lengthBytesUTF8(text) + 1;
    const out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});

// A missing key returns 0, but a stored empty string returns a one-byte buffer, so the two stay
// distinct.
EM_JS(char*, brellow_ls_get, (const char* key), {
    let text = null;
    try { text = window.localStorage.getItem(UTF8ToString(key)); } catch (e) {}
    if (text === null) return 0;
    const size = lengthBytesUTF8(text) + 1;
    const out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});

EM_JS(int, brellow_ls_set, (const char* key, const char* value), {
    try {
        window.localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
        return 0;
    } catch (e) {
        // Browsers name the quota error differently; code 22 / 1014 are the old forms.
        const full = e && (e.name === 'QuotaExceededError' || e.name === 'NS_ERROR_DOM_QUOTA_REACHED' ||
                           e.code === 22 || e.code === 1014);
        // These numbers are a contract with ToResult: 1 means full and 2 any other refusal.
        return full ? 1 : 2;
    }
});

EM_JS(int, brellow_ls_remove, (const char* key), {
    try {
        window.localStorage.removeItem(UTF8ToString(key));
        return 0;
    } catch (e) {
        // Removing needs no quota check, so whatever is thrown counts as a refusal.
        return 2;
    }
});

namespace platform {
namespace {

std::optional<std::string> Take(char* text) {
    if (!text) return std::nullopt;
    // The copy must be made before the buffer is freed.
    std::string out(text);
    std::free(text);
    return out;
}

// 0 is Ok, 1 is Full, and any other code falls to Refused.
StorageResult ToResult(int code) {
    return code == 0 ? StorageResult::Ok : code == 1 ? StorageResult::Full : StorageResult::Refused;
}

}  // namespace

bool LocalStorage::Available() { return brellow_ls_available() != 0; }
int LocalStorage::Length() { return brellow_ls_length(); }
// Adding or removing an entry may reorder the keys, so collect them all before changing anything.
std::optional<std::string> LocalStorage::KeyAt(int index) { return Take(brellow_ls_key(index)); }
std::optional<std::string> LocalStorage::GetItem(const std::string& key) { return Take(brellow_ls_get(key.c_str())); }

StorageResult LocalStorage::SetItem(const std::string& key, const std::string& value) {
    return ToResult(brellow_ls_set(key.c_str(), value.c_str()));
}

StorageResult LocalStorage::RemoveItem(const std::string& key) { return ToResult(brellow_ls_remove(key.c_str())); }

}  // namespace platform
