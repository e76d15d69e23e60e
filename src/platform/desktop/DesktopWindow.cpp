/*
 * Owns the GLFW library's lifetime, one window and its OpenGL ES context, and turns GLFW's
 * callbacks into a fixed ring of WindowEvents. Open initialises GLFW, creates the window, verifies
 * the context and only then installs the callbacks. These run as PollEvents or WaitEvents
 * processes events, find their object through the window's user pointer and push to the ring,
 * which NextEvent drains. GLFW errors go to a process-wide text and counter that Open and
 * SwapBuffers read.
 */
#include "platform/desktop/DesktopWindow.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#include <GLES3/gl3.h>

#include <cstdlib>
#include <cstring>

namespace platform {
namespace {

// GLFW reports errors through one process-wide callback.
std::string g_lastError;
// Counts up without a reset. glfwSwapBuffers returns nothing, so SwapBuffers compares this count
// before and after the call to notice a failure.
int g_errorCount = 0;

void OnGlfwError(int code, const char* description) {
    g_lastError = std::string(description ? description : "unknown") + " (GLFW error " + std::to_string(code) + ")";
    ++g_errorCount;
}

// Leaves `key` untouched and returns false for a key the game does not use; the key callback then
// drops the event. Both Enter keys give the same engine key.
bool MapKey(int glfwKey, engine::Key& key) {
    switch (glfwKey) {
        case GLFW_KEY_ESCAPE: key = engine::Key::Escape; return true;
        case GLFW_KEY_C: key = engine::Key::C; return true;
        case GLFW_KEY_F1: key = engine::Key::Debug; return true;
        case GLFW_KEY_SPACE: key = engine::Key::Space; return true;
        case GLFW_KEY_ENTER:
        case GLFW_KEY_KP_ENTER: key = engine::Key::Enter; return true;
        default: return false;
    }
}

}  // namespace

std::unique_ptr<DesktopWindow> DesktopWindow::Open(const WindowOptions& options, WindowError& kind, std::string& error) {
    // GLFW allows this call before glfwInit; made here, it lets a failed initialisation leave its
    // reason in g_lastError.
    glfwSetErrorCallback(OnGlfwError);
    g_lastError.clear();
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // An empty variable counts as unset, and either display is enough. GLFW is not initialised
    // yet, so this return needs no glfwTerminate, unlike the later ones.
    if ((!display || !*display) && (!wayland || !*wayland)) {
        kind = WindowError::NoDisplay;
        error = "no display: DISPLAY is not set";
        return nullptr;
    }
    if (!glfwInit()) {
        kind = WindowError::NoDisplay;
        error = "no display: " + (g_lastError.empty() ? std::string("the window system cannot be reached") : g_lastError);
        return nullptr;
    }
    // Hints apply to the next glfwCreateWindow, so they must all be set before it.
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    glfwWindowHint(GLFW_CONTEXT_CREATION_API, GLFW_EGL_CONTEXT_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
    glfwWindowHint(GLFW_VISIBLE, options.visible ? GLFW_TRUE : GLFW_FALSE);
    glfwWindowHint(GLFW_DEPTH_BITS, 24);
    glfwWindowHint(GLFW_ALPHA_BITS, 8);
    // Each side falls back on its own: 800 x 0 opens as 800 x 960.
    const int width = options.width > 0 ? options.width : 540;
    const int height = options.height > 0 ? options.height : 960;
    GLFWwindow* window = glfwCreateWindow(width, height, options.title, nullptr, nullptr);
    if (!window) {
        kind = WindowError::NoContext;
        error = "no OpenGL ES 3.0 context through EGL: " + g_lastError;
        glfwTerminate();
        return nullptr;
    }
    // glGetString needs a current context, so this comes before the version is read.
    glfwMakeContextCurrent(window);
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // The version follows the ten characters "OpenGL ES ", so index 10 holds the major digit:
    // "OpenGL ES 3.2" passes and "OpenGL ES 2.0" does not. The prefix test comes first, so index
    // 10 is not read in a shorter string.
    if (!version || std::strncmp(version, "OpenGL ES ", 10) != 0 || version[10] < '3') {
        kind = WindowError::NoContext;
        error = std::string("the context is not OpenGL ES 3 or later: ") + (version ? version : "unknown");
        glfwDestroyWindow(window);
        glfwTerminate();
        return nullptr;
    }
    // The constructor is private, so make_unique cannot reach it. Once window_ is set, the
    // destructor is what destroys the window and terminates GLFW.
    std::unique_ptr<DesktopWindow> w(new DesktopWindow());
    w->window_ = window;
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    w->description_ = std::string(version) + ", " + (renderer ? renderer : "unknown renderer");
    // Acts on the current context: a swap waits for one screen refresh.
    glfwSwapInterval(1);
    w->InstallCallbacks();
    kind = WindowError::None;
    return w;
}

DesktopWindow::~DesktopWindow() {
    glfwDestroyWindow(window_);
    // Shuts down GLFW for the whole process, so a second window open at the same time would be
    // lost too.
    glfwTerminate();
}

DesktopWindow* DesktopWindow::From(GLFWwindow* window) {
    return static_cast<DesktopWindow*>(glfwGetWindowUserPointer(window));
}

// The oldest event sits at head_ and the next free slot is (head_ + count_) % kQueueSize: with
// head_ 250 and count_ 10 the new event lands in slot 4. When the ring is full, an incoming move
// is dropped, while another event displaces the oldest.
void DesktopWindow::Push(const WindowEvent& event) {
    if (count_ == kQueueSize) {
        // A flood of moves must not push out presses: keep the newest move only.
        if (event.type == WindowEvent::Type::PointerMove) return;
        head_ = (head_ + 1) % kQueueSize;
        --count_;
    }
    queue_[(head_ + count_) % kQueueSize] = event;
    ++count_;
}

bool DesktopWindow::NextEvent(WindowEvent& out) {
    if (count_ == 0) return false;
    out = queue_[head_];
    head_ = (head_ + 1) % kQueueSize;
    --count_;
    return true;
}

void DesktopWindow::InstallCallbacks() {
    // GLFW keeps this raw pointer for From, so the object must stay at one address, as it does
    // behind the unique_ptr from Open.
    glfwSetWindowUserPointer(window_, this);
    glfwSetCursorPosCallback(window_, [](GLFWwindow* w, double x, double y) {
        DesktopWindow* self = From(w);
        self->cursor_ = {static_cast<float>(x), static_cast<float>(y)};
        WindowEvent e;
        e.type = WindowEvent::Type::PointerMove;
        e.point = self->cursor_;
        self->Push(e);
    });
    glfwSetMouseButtonCallback(window_, [](GLFWwindow* w, int button, int action, int) {
        if (button != GLFW_MOUSE_BUTTON_LEFT) return;
        DesktopWindow* self = From(w);
        double x = 0, y = 0;
        // The button callback carries no position, so the cursor is asked for it.
        glfwGetCursorPos(w, &x, &y);
        WindowEvent e;
        e.type = action == GLFW_PRESS ? WindowEvent::Type::PointerDown : WindowEvent::Type::PointerUp;
        e.point = {static_cast<float>(x), static_cast<float>(y)};
        self->Push(e);
    });
    glfwSetKeyCallback(window_, [](GLFWwindow* w, int key, int, int action, int) {
        WindowEvent e;
        // Auto-repeat is dropped so that a held key gives one KeyDown; MapKey fills e.key while it
        // tests.
        if (action == GLFW_REPEAT || !MapKey(key, e.key)) return;
        e.type = action == GLFW_PRESS ? WindowEvent::Type::KeyDown : WindowEvent::Type::KeyUp;
        From(w)->Push(e);
    });
    glfwSetWindowIconifyCallback(window_, [](GLFWwindow* w, int iconified) {
        WindowEvent e;
        e.type = WindowEvent::Type::Iconified;
        e.flag = iconified == GLFW_TRUE;
        From(w)->Push(e);
    });
    glfwSetWindowFocusCallback(window_, [](GLFWwindow* w, int focused) {
        WindowEvent e;
        e.type = WindowEvent::Type::Focused;
        e.flag = focused == GLFW_TRUE;
        From(w)->Push(e);
    });
    glfwSetFramebufferSizeCallback(window_, [](GLFWwindow* w, int, int) {
        WindowEvent e;
        e.type = WindowEvent::Type::Resized;
        // The window size and the framebuffer size can differ on scaled displays, so both are
        // queried and sent in one event.
        glfwGetWindowSize(w, &e.width, &e.height);
        glfwGetFramebufferSize(w, &e.fbWidth, &e.fbHeight);
        From(w)->Push(e);
    });
    glfwSetWindowCloseCallback(window_, [](GLFWwindow* w) {
        WindowEvent e;
        e.type = WindowEvent::Type::Close;
        From(w)->Push(e);
    });
}

void DesktopWindow::PollEvents() { glfwPollEvents(); }

// GLFW rejects a negative timeout. The comparison is also false for NaN, which becomes 0 as well.
void DesktopWindow::WaitEvents(double seconds) { glfwWaitEventsTimeout(seconds > 0 ? seconds : 0.0); }

bool DesktopWindow::SwapBuffers() {
    const int before = g_errorCount;
    glfwSwapBuffers(window_);
    return g_errorCount == before;
}

void DesktopWindow::SetSize(int width, int height) {
    glfwSetWindowSize(window_, width > 0 ? width : 1, height > 0 ? height : 1);
}

void DesktopWindow::WindowSize(int& width, int& height) const { glfwGetWindowSize(window_, &width, &height); }

void DesktopWindow::FramebufferSize(int& width, int& height) const { glfwGetFramebufferSize(window_, &width, &height); }

}  // namespace platform
