/*
 * Owns the passes that draw a frame and runs them in a fixed order: world, particles, then UI on
 * top. Start sets the passes building their shaders, and FinishShaders must succeed before Draw
 * does anything. Draw advances the particles and rebuilds the UI layout, then hands both to their
 * passes and gathers the counts in stats_. A lost context is remembered and ends drawing for good.
 */
#include "render/Renderer.h"

#include "engine/Log.h"

namespace render {

std::unique_ptr<Renderer> Renderer::Create(const RendererOptions& options, std::string& error) {
    std::unique_ptr<Renderer> renderer = Start(options);
    if (!renderer->FinishShaders(error)) return nullptr;
    return renderer;
}

std::unique_ptr<Renderer> Renderer::Start(const RendererOptions& options) {
    std::unique_ptr<Renderer> renderer(new Renderer());
    renderer->Init(options);
    return renderer;
}

Renderer::~Renderer() = default;

void Renderer::Init(const RendererOptions& options) {
    options_ = options;
    // The shaders first: the driver compiles them while the rest is read.
    world_.Start();
    particlePass_.Start(options.particleCapacity);
    std::string fontError;
    font_ = Font::Load(options.fontPath, fontError);
    if (!font_) engine::Log::Warning(fontError + "; labels will not be drawn");
    // Gets a null font when loading failed. font_ is declared before ui_, so it is destroyed after
    // it.
    ui_.Start(font_.get());
    // Hands the work to the GPU process now, not at the first wait.
    glFlush();

    // Replaces the whole simulator, so a source followed before this point would be forgotten.
    particles_ = ParticleSimulator(options.particleCapacity);
}

bool Renderer::FinishShaders(std::string& error) {
    // Stops at the first pass that fails, so the error is that pass's own.
    shadersReady_ = world_.FinishShaders(error) && particlePass_.FinishShaders(error) && ui_.FinishShaders(error);
    return shadersReady_;
}

void Renderer::SetTargetSize(int width, int height) {
    targetWidth_ = width;
    targetHeight_ = height;
    viewport_ = FitCanvas(width, height);
}

void Renderer::OnRender(const engine::Scene& scene) { Draw(scene, scene.time().deltaTime); }

void Renderer::Draw(const engine::Scene& scene, float deltaSeconds) {
    // Reset before the early returns, so a skipped frame reports zero cost.
    stats_ = {};
    if (contextLost_ || !shadersReady_) return;
    // Simulation and layout run before the test for an empty viewport: with no area to draw into,
    // particles still age and the layout stays current.
    particles_.Update(scene, deltaSeconds);
    layout_.Build(scene);
    if (viewport_.empty()) return;

    // The world fills the whole target: no bars on any shape.
    glDisable(GL_SCISSOR_TEST);
    glViewport(viewport_.x, viewport_.y, viewport_.width, viewport_.height);
    // glClear obeys the depth mask: with depth writes off, the old depth would survive the clear.
    glDepthMask(GL_TRUE);
    const WorldStyle& style = options_.style;
    glClearColor(style.clear.r, style.clear.g, style.clear.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    const CameraView camera =
        ComputeCamera(scene, static_cast<float>(viewport_.width) / static_cast<float>(viewport_.height), options_.camera);
    if (!camera.found && !warnedNoCamera_) {
        warnedNoCamera_ = true;
        engine::Log::Warning("render: no active object named MainCamera; using a default view");
    }
    world_.Collect(scene);
    stats_.worldDrawCalls = world_.Draw(camera, style);
    stats_.particleDrawCalls = particlePass_.Draw(particles_, camera, style);
    stats_.uiDrawCalls = ui_.Draw(layout_);
    stats_.meshes = world_.meshCount();
    stats_.particles = static_cast<int>(particles_.particles().size());
    stats_.uiQuads = ui_.quadCount();

    // Checked once per frame, after the drawing; from the next call on Draw returns at its top.
    if (ContextLost()) {
        contextLost_ = true;
        engine::Log::Error("render: the GL context was lost");
    }
}

}  // namespace render
