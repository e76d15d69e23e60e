/*
 * Opens the game's window, waits for the renderer's shaders and saves the framebuffer as an image,
 * printing the reason on standard error when one of these fails.
 */
#include "desktop/GameWindow.h"

#include "desktop/ExitCodes.h"

#include "render/Offscreen.h"

#include <cstdint>
#include <iostream>
#include <vector>

namespace desktop {

// `exitCode` is written only on failure, so the caller's value stands when a window is returned.
std::unique_ptr<platform::DesktopWindow> OpenGameWindow(const platform::WindowOptions& options, int& exitCode) {
    std::string error;
    platform::WindowError kind = platform::WindowError::None;
    auto window = platform::DesktopWindow::Open(options, kind, error);
    if (window) return window;
    std::cerr << "brellow: " << error << "\n";
    if (kind == platform::WindowError::NoDisplay) {
        std::cerr << "brellow: the desktop game needs a graphical display. Without one, run the game headless "
                     "with brellow-sim (scenarios, tests, bots), or play the web build in a browser.\n";
        exitCode = kExitNoDisplay;
    } else {
        exitCode = kExitGraphics;
    }
    return nullptr;
}

bool FinishRenderer(render::Renderer& renderer) {
    std::string error;
    if (renderer.FinishShaders(error)) return true;
    std::cerr << "brellow: the renderer cannot start: " << error << "\n";
    return false;
}

// Has to run after the frame is drawn and before SwapBuffers, since the back buffer's content is
// undefined after a swap. A failed save is only reported, and the game plays on.
void SaveFrame(const std::string& path, int width, int height) {
    std::vector<std::uint8_t> pixels;
    render::ReadPixels(width, height, pixels);
    std::string error;
    if (render::SaveImage(path, pixels.data(), width, height, error)) {
        std::cerr << "brellow: saved " << path << "\n";
    } else {
        std::cerr << "brellow: screenshot: " << error << "\n";
    }
}

}  // namespace desktop
