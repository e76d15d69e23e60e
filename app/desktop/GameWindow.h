// The game's window and its renderer, each failure told to the player with
// the exit code it ends the program with.
#pragma once

#include "platform/desktop/DesktopWindow.h"
#include "render/Renderer.h"

#include <memory>
#include <string>

namespace desktop {

/// The window, or null with the reason on standard error and `exitCode` set.
[[nodiscard]] std::unique_ptr<platform::DesktopWindow> OpenGameWindow(const platform::WindowOptions& options, int& exitCode);

/// Waits for the renderer's shaders; false with the reason on standard error.
[[nodiscard]] bool FinishRenderer(render::Renderer& renderer);

/// Saves the framebuffer's picture as a PNG at `path`, saying so (or why not) on standard error.
void SaveFrame(const std::string& path, int width, int height);

}  // namespace desktop
