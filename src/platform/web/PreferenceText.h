// The text forms of the localStorage store: one entry's typed value
// ("i:42", "f:0.5", "s:text") and the batch journal (a list of writes and
// deletes). Plain C++, no browser calls.
#pragma once

#include "platform/memory/MemoryPreferenceStore.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// `value` as tagged text; a float keeps enough digits to read back the same.
[[nodiscard]] std::string EncodePreference(const PreferenceValue& value);

/// The value of a tagged text; nullopt (with `problem` set) when it is not one.
[[nodiscard]] std::optional<PreferenceValue> DecodePreference(std::string_view text, std::string& problem);

/// One staged change: a tagged value to store, or a delete.
struct PreferenceOp {
    std::string key;
    std::optional<std::string> encoded;  ///< tagged text; nullopt deletes the key

    friend bool operator==(const PreferenceOp&, const PreferenceOp&) = default;
};

/// The ops as one text: each "S<n>:<key><m>:<value>" or "D<n>:<key>", with
/// lengths in UTF-8 bytes, so any key or value survives.
[[nodiscard]] std::string EncodeJournal(const std::vector<PreferenceOp>& ops);

/// The ops of a journal text; nullopt (with `problem` set) when it is cut short or garbled.
[[nodiscard]] std::optional<std::vector<PreferenceOp>> DecodeJournal(std::string_view text, std::string& problem);

}  // namespace platform
