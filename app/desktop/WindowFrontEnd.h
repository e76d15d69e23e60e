// `brellow --scenario`: the headless runner's script played in the real
// window, every frame drawn and shown, `screenshot FILE` saving it.
#pragma once

#include "sim/SimRunner.h"

#include "platform/desktop/DesktopWindow.h"
#include "platform/openal/OpenAlAudio.h"
#include "render/Renderer.h"

namespace desktop {

class WindowFrontEnd final : public sim::SimFrontEnd {
public:
    WindowFrontEnd(platform::DesktopWindow& window, render::Renderer& renderer) : window_(window), renderer_(renderer) {}

    engine::AudioOutput& audio() override { return audio_; }
    void Attach(brellow::Game& game) override;
    bool Present() override;
    bool Screenshot(const std::string& path, std::string& error) override;
    void ResizeWindow(int width, int height) override { window_.SetSize(width, height); }

private:
    /// The renderer and the scene's canvas follow the framebuffer's size.
    void Resize();

    platform::DesktopWindow& window_;
    render::Renderer& renderer_;
    platform::OpenAlAudio audio_;
    engine::Scene* scene_ = nullptr;
    int width_ = 0, height_ = 0;
};

}  // namespace desktop
