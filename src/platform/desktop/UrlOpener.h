// Opening a web or mail address in the user's programs.
#pragma once

#include <string>
#include <string_view>

namespace platform {

/// Whether `url` is an address we hand on: http, https or mailto, no
/// control characters or spaces, nothing an opener could read as an option.
[[nodiscard]] bool IsOpenableUrl(std::string_view url);

/// Starts `opener` (looked up on PATH, normally xdg-open) with the address as
/// its one argument, never through a shell, and does not wait for it.
/// False with `error` set when the address is refused or the program cannot start.
bool OpenUrlWith(const std::string& opener, std::string_view url, std::string& error);

}  // namespace platform
