/*
 * Runs an Xvfb child process for the life of one object and points DISPLAY at it. Start forks the
 * server, reads the display number it reports over a pipe, waits for that display's socket and
 * only then changes the environment; the destructor stops the child before it touches DISPLAY
 * again. DISPLAY belongs to the whole process, so two of these objects alive at once would share
 * it.
 */
#include "support/VirtualDisplay.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {
namespace {

bool Exists(const std::string& path) {
    struct stat st{};
    return stat(path.c_str(), &st) == 0;
}

}  // namespace

std::unique_ptr<VirtualDisplay> VirtualDisplay::Start(std::string& error) {
    // Xvfb picks a free display itself (-displayfd) and writes its number to
    // the pipe, so parallel test programs never collide.
    int fds[2];
    if (pipe(fds) != 0) {
        error = std::string("pipe: ") + std::strerror(errno);
        return nullptr;
    }
    // The write end is not close-on-exec, so it stays open in Xvfb under this same number, passed
    // as text.
    const std::string fd = std::to_string(fds[1]);
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid == 0) {
        // The server goes with this process, even when a test crashes.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // If the parent died before prctl took effect, no signal would ever come; a changed parent
        // pid shows that case.
        if (getppid() != parent) _exit(127);
        close(fds[0]);
        const int devNull = open("/dev/null", O_WRONLY);
        dup2(devNull, STDOUT_FILENO);
        dup2(devNull, STDERR_FILENO);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1920x1920x24", "-nolisten", "tcp",
               static_cast<char*>(nullptr));
        _exit(127);
    }
    // With our copy of the write end open, read could never report end of file when Xvfb exits.
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        error = std::string("cannot start Xvfb: ") + std::strerror(errno);
        return nullptr;
    }
    // From here the object owns the child: an early return below destroys it, which kills and
    // reaps the server.
    std::unique_ptr<VirtualDisplay> display(new VirtualDisplay());
    display->pid_ = pid;

    std::string number;
    // One deadline covers both waits, the number and then the socket.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd p{fds[0], POLLIN, 0};
        if (poll(&p, 1, 100) <= 0) continue;
        char buffer[16];
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n <= 0) break;  // Xvfb closed the pipe: it failed
        number.append(buffer, static_cast<std::size_t>(n));
        if (number.find('\n') != std::string::npos) break;
    }
    close(fds[0]);
    while (!number.empty() && (number.back() == '\n' || number.back() == '\r')) number.pop_back();
    if (number.empty()) {
        error = "Xvfb did not start or report a display number (apt-get install xvfb)";
        return nullptr;
    }
    // The socket is the sign that clients can connect.
    const std::string socket = "/tmp/.X11-unix/X" + number;
    while (!Exists(socket) && std::chrono::steady_clock::now() < deadline) usleep(20000);
    if (!Exists(socket)) {
        error = "Xvfb :" + number + " has no socket at " + socket;
        return nullptr;
    }
    display->name_ = ":" + number;
    if (const char* previous = std::getenv("DISPLAY")) {
        display->hadDisplay_ = true;
        display->previousDisplay_ = previous;
    }
    setenv("DISPLAY", display->name_.c_str(), 1);
    return display;
}

VirtualDisplay::~VirtualDisplay() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        // Waiting after the signal reaps the child, so no zombie stays behind.
        waitpid(pid_, nullptr, 0);
    }
    if (hadDisplay_) {
        setenv("DISPLAY", previousDisplay_.c_str(), 1);
    } else {
        unsetenv("DISPLAY");
    }
}

}  // namespace testing_support
