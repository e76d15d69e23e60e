#include "desktop/WindowFrontEnd.h"

#include "game/scene/Game.h"
#include "platform/desktop/WindowEvent.h"
#include "render/Offscreen.h"

#include <vector>

namespace desktop {

void WindowFrontEnd::Attach(brellow::Game& game) {
    scene_ = &game.scene();
    scene_->SetFrameObserver(&renderer_);
    renderer_.particles().Follow(game.data().effects);
    window_.FramebufferSize(width_, height_);
    Resize();
}

void WindowFrontEnd::Resize() {
    renderer_.SetTargetSize(width_, height_);
    if (scene_) scene_->SetCanvasSize(renderer_.viewport().canvas);
}

bool WindowFrontEnd::Present() {
    if (!window_.SwapBuffers() || renderer_.contextLost()) return false;
    window_.PollEvents();
    // The script is the player: only closing and resizing the window count.
    platform::WindowEvent event;
    while (window_.NextEvent(event)) {
        if (event.type == platform::WindowEvent::Type::Close) return false;
        if (event.type == platform::WindowEvent::Type::Resized) {
            width_ = event.fbWidth;
            height_ = event.fbHeight;
            Resize();
        }
    }
    return true;
}

bool WindowFrontEnd::Screenshot(const std::string& path, std::string& error) {
    if (!scene_) {
        error = "no game is running";
        return false;
    }
    // Drawn again into the back buffer: what was shown is gone after the swap.
    renderer_.Draw(*scene_, 0);
    std::vector<std::uint8_t> pixels;
    render::ReadPixels(width_, height_, pixels);
    return render::SaveImage(path, pixels.data(), width_, height_, error);
}

}  // namespace desktop
