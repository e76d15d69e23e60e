/*
 * Stores a value in the clear beside an MD5 text and the position of the short key mixed into it,
 * and gives the value back only while the three agree. A setter writes the value, turns it into
 * text and has SaveEncryption write the two check entries; a getter makes the same text from what
 * it reads and lets CheckEncryption compute the MD5 again. Both sides share g_context, so Bind or
 * a ReadBinding must come first, and writing also needs the random generator.
 */
#include "game/core/EncryptedPrefs.h"

#include "engine/PreferenceStore.h"
#include "engine/Random.h"
#include "game/core/GeneralFloatText.h"
#include "platform/common/Md5.h"

#include <cassert>
#include <cmath>

namespace brellow {
namespace {

constexpr std::string_view kIntType = "int";
constexpr std::string_view kFloatType = "float";
constexpr std::string_view kStringType = "string";
constexpr std::string_view kCheckSuffix = "_encryption_check";
constexpr std::string_view kUsedKeySuffix = "_used_key";

// Borrowed pointers. Under a ReadBinding `random` is null: checks can still be computed, but
// SaveEncryption asserts.
struct Context {
    engine::PreferenceStore* store = nullptr;
    engine::Random* random = nullptr;
    const PrefsKeys* keys = nullptr;
};
Context g_context;

engine::PreferenceStore& Store() {
    assert(g_context.store && "EncryptedPrefs used before Bind");
    return *g_context.store;
}

std::string Suffixed(std::string_view key, std::string_view suffix) {
    std::string name;
    name.reserve(key.size() + suffix.size());
    name.append(key).append(suffix);
    return name;
}

// Joins the parts with underscores, so the int 250 gives "int_", the private key, "_", the short
// key and "_250". The type is part of the text, so the int 250 and the string "250" have different
// checks. Any change to the order or the separators makes existing saves fail their check.
std::string CheckText(std::string_view type, const std::string& shortKey, std::string_view value) {
    std::string text;
    text.append(type).append("_").append(g_context.keys->privateKey).append("_").append(shortKey).append("_").append(value);
    return text;
}

// Computed in single precision, as the check has always been.
std::string FloatValueText(float value) { return GeneralFloatText(std::floor(value * 1000.0f)); }

}  // namespace

void EncryptedPrefs::Bind(engine::PreferenceStore* store, engine::Random* random, const PrefsKeys* keys) {
    assert((!keys || keys->Problem().empty()) && "key texts must be validated when settings load");
    g_context = {store, random, keys};
}

// The initialisers copy the old binding before Bind overwrites it. Nested bindings have to end in
// reverse order, as scopes do, or an older binding comes back too late.
EncryptedPrefs::ReadBinding::ReadBinding(engine::PreferenceStore& store, const PrefsKeys& keys)
    : store_(g_context.store), random_(g_context.random), keys_(g_context.keys) {
    Bind(&store, nullptr, &keys);
}

EncryptedPrefs::ReadBinding::~ReadBinding() { g_context = {store_, random_, keys_}; }

void EncryptedPrefs::SetInt(std::string_view key, int value) {
    engine::PreferenceBatch batch(Store());
    Store().SetInt(key, value);
    SaveEncryption(key, kIntType, std::to_string(value));
}

void EncryptedPrefs::SetFloat(std::string_view key, float value) {
    engine::PreferenceBatch batch(Store());
    Store().SetFloat(key, value);
    // For 1.2345 the checked text is "1234", from floor(1234.5); the stored value keeps its full
    // precision. GetFloat must build its text with the same function.
    SaveEncryption(key, kFloatType, FloatValueText(value));
}

void EncryptedPrefs::SetString(std::string_view key, std::string_view value) {
    engine::PreferenceBatch batch(Store());
    Store().SetString(key, value);
    SaveEncryption(key, kStringType, value);
}

int EncryptedPrefs::GetInt(std::string_view key, int defaultValue) {
    const int value = Store().GetInt(key, 0);
    // A key that was never saved has no check entry, so it fails here and yields `defaultValue`;
    // the 0 read above is not returned for it.
    return CheckEncryption(key, kIntType, std::to_string(value)) ? value : defaultValue;
}

float EncryptedPrefs::GetFloat(std::string_view key, float defaultValue) {
    const float value = Store().GetFloat(key, 0.0f);
    return CheckEncryption(key, kFloatType, FloatValueText(value)) ? value : defaultValue;
}

std::string EncryptedPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    std::string value = Store().GetString(key, {});
    return CheckEncryption(key, kStringType, value) ? value : std::string(defaultValue);
}

bool EncryptedPrefs::Passes(std::string_view key, const engine::PreferenceValue& value) {
    if (const int* i = std::get_if<int>(&value)) return CheckEncryption(key, kIntType, std::to_string(*i));
    if (const float* f = std::get_if<float>(&value)) return CheckEncryption(key, kFloatType, FloatValueText(*f));
    // What is neither int nor float is taken to be a string; std::get throws if it is not.
    return CheckEncryption(key, kStringType, std::get<std::string>(value));
}

bool EncryptedPrefs::IsCheckEntry(std::string_view key) {
    // Decides by the ending of the name alone, without looking into the store, so no ordinary key
    // may end in either suffix.
    return key.ends_with(kCheckSuffix) || key.ends_with(kUsedKeySuffix);
}

bool EncryptedPrefs::HasKey(std::string_view key) { return Store().HasKey(key); }

void EncryptedPrefs::DeleteKey(std::string_view key) {
    engine::PreferenceBatch batch(Store());
    Store().DeleteKey(key);
    Store().DeleteKey(Suffixed(key, kCheckSuffix));
    Store().DeleteKey(Suffixed(key, kUsedKeySuffix));
}

std::string EncryptedPrefs::Md5(std::string_view strToEncrypt) { return platform::Md5Hex(strToEncrypt); }

// Runs inside the batch its caller opened. With four short keys, a random 0.6 gives 0.6 * 4 = 2.4,
// cut to position 2. That position is stored because the check can only be computed again with the
// same short key.
void EncryptedPrefs::SaveEncryption(std::string_view key, std::string_view type, std::string_view value) {
    assert(g_context.random && g_context.keys && "EncryptedPrefs used before Bind");
    const auto& shortKeys = g_context.keys->keys;
    // Value() < 1, so the index stays below the number of short keys.
    const int index = static_cast<int>(g_context.random->Value() * static_cast<float>(shortKeys.size()));
    Store().SetString(Suffixed(key, kCheckSuffix), Md5(CheckText(type, shortKeys[static_cast<std::size_t>(index)], value)));
    Store().SetInt(Suffixed(key, kUsedKeySuffix), index);
}

bool EncryptedPrefs::CheckEncryption(std::string_view key, std::string_view type, std::string_view value) {
    assert(g_context.keys && "EncryptedPrefs used before Bind");
    const auto& shortKeys = g_context.keys->keys;
    // A missing position reads as 0, which is a valid one; the test for the check entry below then
    // decides.
    const int index = Store().GetInt(Suffixed(key, kUsedKeySuffix), 0);
    // Only an edit outside the game stores another position; it cannot pass.
    if (index < 0 || index >= static_cast<int>(shortKeys.size())) return false;
    const std::string checkKey = Suffixed(key, kCheckSuffix);
    if (!Store().HasKey(checkKey)) return false;
    return Store().GetString(checkKey) == Md5(CheckText(type, shortKeys[static_cast<std::size_t>(index)], value));
}

}  // namespace brellow
