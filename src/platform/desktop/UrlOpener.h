// Opening a web or mail address in the user's programs.
#pragma once

#include "platform/common/OpenableUrl.h"

#include <string>
#include <string_view>

namespace platform {

/// Starts `opener` (looked up on PATH, normally xdg-open) with the address as
/// its one argument, never through a shell, and does not wait for it.
/// False with `error` set when the address is refused or the program cannot start.
bool OpenUrlWith(const std::string& opener, std::string_view url, std::string& error);

}  // namespace platform
