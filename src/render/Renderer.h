// The renderer of the game: draws an engine::Scene (world, particles, UI)
// into the bound framebuffer, without changing it. Needs a current OpenGL
// ES 3.0 (or WebGL 2) context for its whole life.
//
//   auto renderer = render::Renderer::Create(options, error);  // after the context
//   (or Renderer::Start, other start-up work, then FinishShaders)
//   scene.SetFrameObserver(renderer.get());   // drawn inside Scene::RunFrame
//   renderer->SetTargetSize(fbWidth, fbHeight);  // on every resize
//   renderer->particles().Follow(gameData.effects);  // the templates to draw with, live
#pragma once

#include "render/Camera.h"
#include "render/Font.h"
#include "render/CanvasFit.h"
#include "render/ParticlePass.h"
#include "render/ParticleSimulator.h"
#include "render/UiLayout.h"
#include "render/UiPass.h"
#include "render/WorldPass.h"
#include "render/WorldStyle.h"

#include "engine/Scene.h"

#include <memory>
#include <string>

namespace render {

struct RendererOptions {
    /// The labels' font atlas, baked by the build (where it lies is the
    /// build's). Missing or broken: a warning is logged and labels are not
    /// drawn; everything else is.
    std::string fontPath = BRELLOW_FONT_ATLAS;
    WorldStyle style;
    CameraSettings camera;
    int particleCapacity = ParticleSimulator::kDefaultCapacity;
};

/// What the last frame cost.
struct RenderStats {
    int worldDrawCalls = 0;     ///< sky included
    int particleDrawCalls = 0;
    int uiDrawCalls = 0;
    int meshes = 0;
    int particles = 0;
    int uiQuads = 0;
    [[nodiscard]] int drawCalls() const { return worldDrawCalls + particleDrawCalls + uiDrawCalls; }
};

class Renderer final : public engine::FrameObserver {
public:
    /// Null with `error` set when the context lacks what the renderer needs
    /// (shaders fail to build).
    [[nodiscard]] static std::unique_ptr<Renderer> Create(const RendererOptions& options, std::string& error);
    /// Create, less the wait for the shaders, which keep compiling (in a
    /// browser's GPU process, in parallel): do other start-up work, then call
    /// FinishShaders. Until then Draw draws nothing. Never null.
    [[nodiscard]] static std::unique_ptr<Renderer> Start(const RendererOptions& options);
    /// Waits for the shaders; false with `error` naming the one that failed
    /// and why, and the renderer must not be used.
    [[nodiscard]] bool FinishShaders(std::string& error);
    ~Renderer() override;

    /// Size in pixels of the framebuffer drawn into; any size, 0 skips drawing.
    void SetTargetSize(int width, int height);
    /// Draws `scene`, advancing particles by the scene's frame time.
    void OnRender(const engine::Scene& scene) override;
    [[nodiscard]] int DrawCallsLastFrame() const override { return stats_.drawCalls(); }
    /// Draws `scene`, advancing particles by `deltaSeconds` (0 redraws a paused game).
    void Draw(const engine::Scene& scene, float deltaSeconds);

    /// The canvas inside the target (the letterbox), for pointer mapping.
    [[nodiscard]] const Viewport& viewport() const { return viewport_; }
    /// Layout of the last drawn frame. Its pointers last until the scene's
    /// end of frame; hit-test between frames with a fresh UiLayout::Build.
    [[nodiscard]] const UiLayout& layout() const { return layout_; }
    [[nodiscard]] const RenderStats& stats() const { return stats_; }
    [[nodiscard]] bool hasFont() const { return font_ != nullptr; }
    [[nodiscard]] ParticleSimulator& particles() { return particles_; }
    /// True once the GL context was reported lost: stop drawing, exit or rebuild.
    [[nodiscard]] bool contextLost() const { return contextLost_; }

private:
    Renderer() = default;
    void Init(const RendererOptions& options);

    RendererOptions options_;
    std::unique_ptr<Font> font_;
    WorldPass world_;
    ParticleSimulator particles_;
    ParticlePass particlePass_;
    UiLayout layout_;
    UiPass ui_;
    Viewport viewport_;
    int targetWidth_ = 0, targetHeight_ = 0;
    RenderStats stats_;
    bool warnedNoCamera_ = false;
    bool shadersReady_ = false;
    bool contextLost_ = false;
};

}  // namespace render
