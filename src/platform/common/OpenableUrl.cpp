/*
 * Admits an address by its scheme prefix and then by its bytes, and words the refusal for an
 * address that fails.
 */
#include "platform/common/OpenableUrl.h"

#include <cctype>

namespace platform {

bool IsOpenableUrl(std::string_view url) {
    const auto startsWith = [&](std::string_view prefix) {
        if (url.size() < prefix.size()) return false;
        for (std::size_t i = 0; i < prefix.size(); ++i) {
            if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
        }
        return true;
    };
    if (!startsWith("https://") && !startsWith("http://") && !startsWith("mailto:")) return false;
    for (const char c : url) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7F) return false;
    }
    return true;
}

std::string RefusedUrlMessage(std::string_view url) {
    return "not opening '" + std::string(url) + "': not " + std::string(kOpenableUrlRule);
}

}  // namespace platform
