// The debug view's frame time graph: the last kColumns frames, each a column
// of three bars from the same baseline: total (frame start to frame start,
// waits included), logic plus render, and logic in front. Built into the
// view when it shows; a frame's update only moves fill amounts.
#pragma once

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Ui.h"

#include <array>

namespace debug {

struct FrameSample {
    float logicMs = 0;   ///< from the frame's start to its drawing
    float renderMs = 0;  ///< the drawing
    float totalMs = 0;   ///< from the frame's start to the next frame's start
};

class FrameGraph {
public:
    static constexpr int kColumns = 60;
    /// The graph's full height in milliseconds: two frames at 60 per second.
    static constexpr float kScaleMs = 1000.0f / 30.0f;

    /// Adds the graph's bars under `parent`, centred at `at`, `size` in reference pixels.
    void Build(engine::Scene& scene, engine::GameObject& parent, engine::Vec2 at, engine::Vec2 size);
    /// Forgets the bars (their objects go with the view).
    void Clear();

    void Add(const FrameSample& sample);
    /// Mean of the frames in the graph; zeros when there are none.
    [[nodiscard]] FrameSample Mean() const;
    [[nodiscard]] FrameSample Worst() const;  ///< the largest of each figure

private:
    struct Column {
        engine::Image* total = nullptr;
        engine::Image* work = nullptr;
        engine::Image* logic = nullptr;
    };
    void Show();

    std::array<FrameSample, kColumns> samples_{};
    std::array<Column, kColumns> columns_{};
    int count_ = 0;  // samples held, up to kColumns
    int next_ = 0;   // where the next sample goes
};

}  // namespace debug
