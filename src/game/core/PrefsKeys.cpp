/*
 * Supplies the built-in key texts and tests whether a set of texts has the required shape: an
 * exact length, and ASCII letters and digits only. Problem goes through the private key first and
 * the short keys after it.
 */
#include "game/core/PrefsKeys.h"

namespace brellow {
namespace {

constexpr std::size_t kPrivateKeyLength = 20;
constexpr std::size_t kShortKeyLength = 5;

bool IsAlphanumeric(const std::string& text) {
    for (const char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
    }
    return true;
}

std::string CheckText(const std::string& text, std::size_t length, const std::string& field) {
    if (text.size() != length || !IsAlphanumeric(text)) {
        return field + " must be " + std::to_string(length) + " letters or digits, got \"" + text + "\"";
    }
    return {};
}

}  // namespace

const PrefsKeys& PrefsKeys::Defaults() {
    static const PrefsKeys kDefaults{"Br3llowQx7Vm2Kp9Tz4W", {"h7Rk2", "Pq9sL", "3vXe8", "mN4tZ"}};
    return kDefaults;
}

std::string PrefsKeys::Problem() const {
    std::string problem = CheckText(privateKey, kPrivateKeyLength, "privateKey");
    // Stops at the first fault, so one call names a single field; a later fault shows once the
    // earlier one is mended.
    for (std::size_t i = 0; i < keys.size() && problem.empty(); ++i) {
        problem = CheckText(keys[i], kShortKeyLength, "keys[" + std::to_string(i) + "]");
    }
    return problem;
}

}  // namespace brellow
