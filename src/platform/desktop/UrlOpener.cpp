/*
 * Checks the address, spawns the opener with it and leaves a detached thread to collect the exit
 * status. A true result means the spawn succeeded, not that the address was opened.
 */
#include "platform/desktop/UrlOpener.h"

#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace platform {

bool OpenUrlWith(const std::string& opener, std::string_view url, std::string& error) {
    // A string_view need not end in a null character, but argv needs C strings.
    const std::string address(url);
    if (!IsOpenableUrl(address)) {
        error = RefusedUrlMessage(address);
        return false;
    }
    char* argv[] = {const_cast<char*>(opener.c_str()), const_cast<char*>(address.c_str()), nullptr};
    pid_t pid = 0;
    const int result = posix_spawnp(&pid, opener.c_str(), nullptr, nullptr, argv, environ);
    // posix_spawnp returns the error number itself, so strerror is given `result` and not errno.
    if (result != 0) {
        error = "cannot start " + opener + " to open " + address + ": " + std::strerror(result);
        return false;
    }
    // Reap it whenever it ends, without holding up the game.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    return true;
}

}  // namespace platform
