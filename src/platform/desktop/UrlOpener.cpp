#include "platform/desktop/UrlOpener.h"

#include <cctype>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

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

bool OpenUrlWith(const std::string& opener, std::string_view url, std::string& error) {
    const std::string address(url);
    if (!IsOpenableUrl(address)) {
        error = "not opening '" + address + "': only http, https and mailto addresses without spaces are opened";
        return false;
    }
    char* argv[] = {const_cast<char*>(opener.c_str()), const_cast<char*>(address.c_str()), nullptr};
    pid_t pid = 0;
    const int result = posix_spawnp(&pid, opener.c_str(), nullptr, nullptr, argv, environ);
    if (result != 0) {
        error = "cannot start " + opener + " to open " + address + ": " + std::strerror(result);
        return false;
    }
    // Reap it whenever it ends, without holding up the game.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    return true;
}

}  // namespace platform
