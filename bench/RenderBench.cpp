// The renderer's cost per frame for a busy scene: 10 buses' worth of meshes
// plus road and scenery, 200 live particles and a full UI canvas, drawn
// offscreen at 540 x 960 under a private Xvfb (or the DISPLAY given).
// Built with the renderer only in desktop builds (-DBRELLOW_DESKTOP=ON).
#include <benchmark/benchmark.h>

#ifdef BRELLOW_RENDER_BENCH

#include "support/VirtualDisplay.h"

#include "engine/Engine.h"
#include "platform/desktop/DesktopWindow.h"
#include "render/Offscreen.h"
#include "render/Renderer.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// Members are destroyed in reverse order, so the window closes before the virtual display it may
// be drawn on goes away.
struct Gl {
    std::unique_ptr<testing_support::VirtualDisplay> display;
    std::unique_ptr<platform::DesktopWindow> window;
    std::string error;
};

// The static is set up on the first call and shared by later ones, so the display and window open
// once per process. A failure is kept too: window stays null, error holds the reason, and no later
// call tries again.
Gl& Context() {
    static Gl gl = [] {
        Gl g;
        const char* existing = std::getenv("DISPLAY");
        // An empty DISPLAY counts as unset, and a private display is started in both cases.
        if (!existing || !*existing) {
            g.display = testing_support::VirtualDisplay::Start(g.error);
            if (!g.display) return g;
        }
        platform::WindowOptions options;
        // The window is there for its GL context; the frames are drawn into an offscreen target,
        // so it can stay hidden.
        options.visible = false;
        platform::WindowError kind{};
        g.window = platform::DesktopWindow::Open(options, kind, g.error);
        return g;
    }();
    return gl;
}

// Each bus is one object with a single MeshRenderer of 12 parts, eight listed here and four
// cylinders added by the loop below. Ten buses therefore bring 120 parts to the scene.
void AddBus(engine::Scene& scene, float x) {
    using engine::MeshShape;
    engine::GameObject& bus = scene.CreateObject("Bus");
    bus.transform().localPosition = {x, 0, 4};
    std::vector<engine::MeshPart> parts = {
        {MeshShape::Box, {8, 2.6f, 2.5f}, {0, 1.8f, 0}, {0.95f, 0.75f, 0.1f, 1}},
        {MeshShape::Box, {7.6f, 0.2f, 2.3f}, {0, 3.2f, 0}, {0.9f, 0.9f, 0.9f, 1}},
        {MeshShape::Wedge, {1, 1, 2.4f}, {4.3f, 1.2f, 0}, {0.9f, 0.7f, 0.1f, 1}},
        {MeshShape::Box, {6.5f, 0.9f, 2.55f}, {-0.4f, 2.4f, 0}, {0.2f, 0.3f, 0.4f, 1}},
        {MeshShape::Box, {0.3f, 0.4f, 2.6f}, {4.1f, 0.8f, 0}, {0.2f, 0.2f, 0.2f, 1}},
        {MeshShape::Box, {0.3f, 0.4f, 2.6f}, {-4.1f, 0.8f, 0}, {0.2f, 0.2f, 0.2f, 1}},
        {MeshShape::Sphere, {0.3f, 0.3f, 0.3f}, {4.2f, 1.4f, 0.9f}, {1, 1, 0.8f, 1}},
        {MeshShape::Sphere, {0.3f, 0.3f, 0.3f}, {4.2f, 1.4f, -0.9f}, {1, 1, 0.8f, 1}},
    };
    // The two loops pair both x offsets with both z offsets, which places one cylinder near each
    // corner of the body.
    for (float wx : {-2.8f, 2.8f}) {
        for (float wz : {-1.2f, 1.2f}) parts.push_back({MeshShape::Cylinder, {1.1f, 1.1f, 0.4f}, {wx, 0.55f, wz}, {0.1f, 0.1f, 0.1f, 1}});
    }
    bus.AddComponent<engine::MeshRenderer>(std::move(parts));
}

void AddText(engine::Scene& scene, engine::GameObject& parent, engine::Vec2 position, const char* text) {
    engine::GameObject& o = scene.CreateObject("Label", &parent);
    auto& rect = o.AddComponent<engine::RectTransform>();
    rect.anchoredPosition = position;
    rect.sizeDelta = {500, 90};
    auto& label = o.AddComponent<engine::Text>();
    label.SetText(text);
    label.fontSize = 56;
}

// Returns the new object so that the caller can add to it, as the buttons do, or fetch its Image
// to change the fill.
engine::GameObject& AddImage(engine::Scene& scene, engine::GameObject& parent, engine::Vec2 position,
                             engine::Vec2 size, const char* sprite) {
    engine::GameObject& o = scene.CreateObject("Image", &parent);
    auto& rect = o.AddComponent<engine::RectTransform>();
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    auto& image = o.AddComponent<engine::Image>();
    image.sprite = sprite;
    image.cornerRadius = 24;
    image.color = {0.2f, 0.5f, 0.9f, 0.9f};
    return o;
}

// Fills an empty scene with the fixed load that both benchmarks share, so their figures describe
// the same content. The particle systems name an effect that this function does not register; the
// caller must add BenchPuff() to its own effects before the first draw or update.
void BuildScene(engine::Scene& scene) {
    engine::GameObject& camera = scene.CreateObject("MainCamera");
    camera.transform().localPosition = {-14, 6, -10};
    camera.transform().localRotation = engine::Quat::Euler({15, 50, 0});
    for (int i = 0; i < 10; ++i) AddBus(scene, static_cast<float>(i) * 10.0f);
    for (int i = 0; i < 20; ++i) {
        engine::GameObject& road = scene.CreateObject("Road");
        // Tiles are 20 long and 20 apart, so they join without gaps from x = -40 to x = 340. The
        // wider green plane lies 0.01 lower, which keeps the two surfaces from competing at the
        // same depth.
        road.transform().localPosition = {static_cast<float>(i) * 20.0f - 40, 0, 4};
        road.AddComponent<engine::MeshRenderer>(std::vector<engine::MeshPart>{
            {engine::MeshShape::Plane, {20, 1, 10}, {}, {0.3f, 0.3f, 0.32f, 1}},
            {engine::MeshShape::Plane, {20, 1, 30}, {0, -0.01f, 0}, {0.4f, 0.7f, 0.3f, 1}}});
        engine::GameObject& tree = scene.CreateObject("Tree");
        tree.transform().localPosition = {static_cast<float>(i) * 20.0f - 40, 0, 14};
        tree.AddComponent<engine::MeshRenderer>(std::vector<engine::MeshPart>{
            {engine::MeshShape::Cylinder, {0.5f, 0.5f, 3}, {0, 1.5f, 0}, {0.4f, 0.25f, 0.1f, 1}},
            {engine::MeshShape::Sphere, {3, 3, 3}, {0, 4, 0}, {0.2f, 0.6f, 0.2f, 1}}});
    }
    for (int i = 0; i < 5; ++i) {
        engine::GameObject& effect = scene.CreateObject("Smoke");
        effect.transform().localPosition = {static_cast<float>(i) * 10.0f - 4, 1, 4};
        // The name must match the one set in BenchPuff().
        effect.AddComponent<engine::ParticleSystem>("benchPuff").Play();
    }
    engine::GameObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    AddImage(scene, canvas, {0, 860}, {1080, 200}, "");
    for (int i = 0; i < 12; ++i) {
        // The remainder picks one of three columns and the integer division one of four rows. For
        // i = 7 that is column 1, row 2, giving x = 340 - 340 = 0 and y = 360 - 600 = -240.
        const engine::Vec2 at{static_cast<float>(i % 3) * 340 - 340, static_cast<float>(i / 3) * 180 - 600};
        engine::GameObject& button = AddImage(scene, canvas, at, {300, 150}, "");
        button.AddComponent<engine::Button>();
        AddText(scene, button, {0, 0}, "UPGRADE 1.2K");
    }
    // The seven sprites share one position and size, so their quads overlap.
    for (const char* sprite : {"coin", "star", "gauge", "needle", "circle", "ring", "arrow"}) {
        AddImage(scene, canvas, {-400, 300}, {160, 160}, sprite);
    }
    engine::Image& bar = *AddImage(scene, canvas, {0, 500}, {800, 60}, "").GetComponent<engine::Image>();
    bar.fillMethod = engine::FillMethod::Horizontal;
    bar.fillAmount = 0.6f;
    // The labels run down from y = 700 to y = 140 in steps of 80, less than their height of 90, so
    // neighbouring rectangles overlap slightly.
    for (int i = 0; i < 8; ++i) AddText(scene, canvas, {0, 700.0f - i * 80}, "Coins 123,456  x2  Level 17");
}

/// A steady stream: 40 particles alive per emitter.
engine::ParticleEffect BenchPuff() {
    engine::ParticleEffect puff;
    puff.name = "benchPuff";
    puff.rate = 20;
    // Equal limits give each particle the same life, so births and deaths balance: 20 a second for
    // 2 seconds is 40 alive, or 200 over the scene's five emitters.
    puff.lifetimeMin = puff.lifetimeMax = 2;
    puff.startSize = 0.8f;
    return puff;
}

void BM_RenderFrame(benchmark::State& state) {
    // The context has to come first, because the renderer and the target are created with GL
    // calls. Without a window the benchmark is reported as skipped, with the reason.
    Gl& gl = Context();
    if (!gl.window) {
        state.SkipWithError(("no display to draw on: " + gl.error).c_str());
        return;
    }
    render::RendererOptions options;
    std::string error;
    auto renderer = render::Renderer::Create(options, error);
    auto target = render::OffscreenTarget::Create(540, 960, error);
    if (!renderer || !target) {
        state.SkipWithError(error.c_str());
        return;
    }
    renderer->particles().effects().Add(BenchPuff());
    engine::Scene scene;
    BuildScene(scene);
    // Binding sends the draws to the offscreen target instead of the window, and the size set next
    // must match the one it was created with.
    target->Bind();
    renderer->SetTargetSize(540, 960);
    // At 60 frames a second, 150 frames are 2.5 seconds, longer than the 2 second particle life.
    for (int i = 0; i < 150; ++i) renderer->Draw(scene, 1.0f / 60.0f);  // particles reach their steady count
    // Waits for the warm-up frames to finish, so that their queued work is not charged to the
    // first timed ones.
    glFinish();
    for (auto _ : state) {
        renderer->Draw(scene, 1.0f / 60.0f);
        if (state.range(0) != 0) glFinish();
    }
    const render::RenderStats& s = renderer->stats();
    // These are plain counters, shown as they stand and not divided by iterations or time.
    state.counters["drawCalls"] = s.drawCalls();
    state.counters["meshes"] = s.meshes;
    state.counters["particles"] = s.particles;
    state.counters["uiQuads"] = s.uiQuads;
}
// 0: the renderer's own work as the driver queues it; 1: waiting for each frame
// to be drawn (llvmpipe rasterises on worker threads: wall time, not CPU time).
BENCHMARK(BM_RenderFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The renderer's own scene walk without GL: UI layout and particle simulation.
void BM_SceneWalk(benchmark::State& state) {
    engine::Scene scene;
    BuildScene(scene);
    render::UiLayout layout;
    render::ParticleSimulator particles;
    particles.effects().Add(BenchPuff());
    // The same 2.5 second warm-up as in the render benchmark, here stepping the simulator directly
    // since there is no renderer to do it.
    for (int i = 0; i < 150; ++i) particles.Update(scene, 1.0f / 60.0f);
    for (auto _ : state) {
        layout.Build(scene);
        particles.Update(scene, 1.0f / 60.0f);
        // Makes the layout's result count as used, so the compiler cannot discard the work that
        // built it.
        benchmark::DoNotOptimize(layout.elements().data());
    }
    state.counters["uiElements"] = static_cast<double>(layout.elements().size());
    state.counters["particles"] = static_cast<double>(particles.particles().size());
}
BENCHMARK(BM_SceneWalk)->Unit(benchmark::kMicrosecond);

}  // namespace

#else

namespace {
// Keeps the benchmark's name registered in builds without the renderer, so running it reports how
// to enable it instead of finding nothing.
void BM_RenderFrame(benchmark::State& state) {
    state.SkipWithError("the renderer is not in this build: configure with -DBRELLOW_DESKTOP=ON");
}
BENCHMARK(BM_RenderFrame);
}  // namespace

#endif
