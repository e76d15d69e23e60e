// Which addresses the game hands to the system or the browser to open: the
// one rule of the desktop opener, the browser's window.open and the check of
// the addresses in settings.json.
#pragma once

#include <string>
#include <string_view>

namespace platform {

/// The rule in words, as data errors and refusals name it.
inline constexpr std::string_view kOpenableUrlRule = "an http, https or mailto address without spaces";

/// Whether `url` is an address we hand on: http, https or mailto, no
/// control characters or spaces, nothing an opener could read as an option
/// or a browser run as script (javascript:, data:, file:).
[[nodiscard]] bool IsOpenableUrl(std::string_view url);

/// Why `url` is not opened, for the log: "not opening '<url>': not <rule>".
[[nodiscard]] std::string RefusedUrlMessage(std::string_view url);

}  // namespace platform
