// The engine's steady per-frame costs: tick dispatch and task resumption.
#include "engine/Engine.h"
#include "game/core/ProcessingUpdate.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// Registers for two kinds of tick, so one Mover is visited in both the fixed and the late pass.
// DoNotOptimize keeps the compiler from dropping the counter.
class Mover : public engine::Component, public brellow::IFixedTick, public brellow::ILateTick {
public:
    void FixedTick() override { benchmark::DoNotOptimize(++steps); }
    void LateTick() override { benchmark::DoNotOptimize(++lates); }
    long steps = 0, lates = 0;
};

class Camera : public engine::Component, public brellow::ITick {
public:
    void Tick() override { benchmark::DoNotOptimize(++ticks); }
    long ticks = 0;
};

// One frame of dispatch with `n` registrants, half of them per-frame ticks.
void BM_DispatchPass(benchmark::State& state) {
    engine::Scene scene;
    auto& loop = scene.CreateObject("loop").AddComponent<brellow::ProcessingUpdate>();
    std::vector<engine::Component*> registrants;
    for (int i = 0; i < state.range(0); ++i) {
        auto& object = scene.CreateObject("r");
        // Odd indices become a Camera, even ones a Mover: 4 registrants give two of each, 25 give
        // 12 Cameras and 13 Movers.
        if (i % 2) loop.Add(&object.AddComponent<Camera>());
        else loop.Add(&object.AddComponent<Mover>());
    }
    for (auto _ : state) scene.RunFrame(1.0 / 60.0);
    state.SetLabel(std::to_string(state.range(0)) + " registrants, one frame each");
}
BENCHMARK(BM_DispatchPass)->Arg(4)->Arg(25);

class Waiter : public engine::Component {
public:
    engine::Task Loop() {
        // The loop has no exit, so a resumed task waits again at once and the number of waiting
        // tasks stays the same from frame to frame.
        for (;;) co_await engine::NextFrame{};
    }
};

// One frame in which 100 tasks wait a frame and resume.
void BM_Resume100Tasks(benchmark::State& state) {
    engine::Scene scene;
    auto& waiter = scene.CreateObject("w").AddComponent<Waiter>();
    std::vector<engine::TaskHandle> handles;
    // All 100 tasks belong to one component and are started before the timed loop, which leaves
    // their creation out of the result.
    for (int i = 0; i < 100; ++i) handles.push_back(waiter.StartTask(waiter.Loop()));
    for (auto _ : state) scene.RunFrame(1.0 / 60.0);
}
BENCHMARK(BM_Resume100Tasks);

}  // namespace
