// The desktop window: GLFW with an OpenGL ES 3.0 context through EGL.
// Events are queued by the GLFW callbacks and read with NextEvent.
#pragma once

#include "platform/desktop/WindowEvent.h"

#include <array>
#include <cstddef>
#include <memory>
#include <string>

struct GLFWwindow;

namespace platform {

struct WindowOptions {
    int width = 540;   ///< window units; portrait by default
    int height = 960;
    const char* title = "Brellow";
    bool visible = true;  ///< hidden windows serve tests drawing offscreen
};

enum class WindowError {
    None,
    NoDisplay,   ///< no window system to talk to (no DISPLAY, server unreachable)
    NoContext,   ///< a window system but no OpenGL ES 3.0 context
};

class DesktopWindow {
public:
    /// Opens the window and makes its context current. Null with `kind` and
    /// `error` set when there is no display or no GLES 3 context. One window
    /// per process at a time.
    [[nodiscard]] static std::unique_ptr<DesktopWindow> Open(const WindowOptions& options, WindowError& kind,
                                                             std::string& error);
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    /// Collects pending window-system events into the queue.
    void PollEvents();
    /// As PollEvents, but sleeps up to `seconds` until something happens.
    void WaitEvents(double seconds);
    /// Takes the oldest queued event; false when none is left.
    [[nodiscard]] bool NextEvent(WindowEvent& out);

    /// Shows the drawn frame. False when the window system reported a failure
    /// (a lost context): stop drawing.
    bool SwapBuffers();
    void SetSize(int width, int height);
    void WindowSize(int& width, int& height) const;
    void FramebufferSize(int& width, int& height) const;
    /// Renderer, GL version and shading language of the context.
    [[nodiscard]] const std::string& description() const { return description_; }

private:
    DesktopWindow() = default;
    void Push(const WindowEvent& event);
    static DesktopWindow* From(GLFWwindow* window);
    void InstallCallbacks();

    GLFWwindow* window_ = nullptr;
    std::string description_;
    static constexpr std::size_t kQueueSize = 256;
    std::array<WindowEvent, kQueueSize> queue_{};
    std::size_t head_ = 0, count_ = 0;
    engine::Vec2 cursor_;
};

}  // namespace platform
