/*
 * Keeps the latest frame samples in a ring and draws them as columns of bars, newest at the right.
 * Build creates the bars once; after that Add stores a sample and Show only changes how far each
 * bar is filled. Clear must follow when the bars' objects are destroyed, as the columns hold plain
 * pointers to them.
 */
#include "debug/FrameGraph.h"

#include "platform/services/OverlayKit.h"

#include <algorithm>
#include <string>

namespace debug {

namespace {
constexpr engine::Color kTotal{0.55f, 0.58f, 0.64f, 0.8f};
constexpr engine::Color kRender{0.33f, 0.62f, 0.95f, 1};
constexpr engine::Color kLogic{0.42f, 0.85f, 0.45f, 1};

// Made at full height and empty, so Show sets fillAmount and never moves or resizes it.
engine::Image& Bar(engine::Scene& scene, engine::GameObject& parent, std::string name, engine::Vec2 at,
                   engine::Vec2 size, engine::Color color) {
    engine::Image& bar = platform::overlay::Panel(platform::overlay::Element(scene, parent, std::move(name), at, size), color, 0);
    bar.fillMethod = engine::FillMethod::Vertical;
    bar.fillAmount = 0;
    bar.raycastTarget = false;
    return bar;
}
}  // namespace

void FrameGraph::Build(engine::Scene& scene, engine::GameObject& parent, engine::Vec2 at, engine::Vec2 size) {
    engine::GameObject& graph = platform::overlay::Element(scene, parent, "Graph", at, size);
    platform::overlay::Panel(graph, {0, 0, 0, 0.35f}, 0).raycastTarget = false;
    // One frame at 60 per second: half the height.
    platform::overlay::Panel(platform::overlay::Element(scene, graph, "Budget", {0, 0}, {size.x, 2}), {1, 1, 1, 0.5f}, 0)
        .raycastTarget = false;
    const float width = size.x / kColumns;
    for (int i = 0; i < kColumns; ++i) {
        // The column's centre, measured from the middle of the graph: the first lies half a column
        // in from the left edge.
        const engine::Vec2 place{-size.x / 2 + width * (static_cast<float>(i) + 0.5f), 0};
        const engine::Vec2 bar{width - 2, size.y};
        Column& column = columns_[static_cast<std::size_t>(i)];
        // The three share one place, the longest made first, so that the shorter ones lie over it.
        column.total = &Bar(scene, graph, "Total", place, bar, kTotal);
        column.work = &Bar(scene, graph, "Render", place, bar, kRender);
        column.logic = &Bar(scene, graph, "Logic", place, bar, kLogic);
    }
    Show();
}

void FrameGraph::Clear() {
    // Null pointers turn Show off until the next Build. The old samples stay in the array but are
    // not read, as count_ is 0.
    columns_ = {};
    count_ = next_ = 0;
}

void FrameGraph::Add(const FrameSample& sample) {
    samples_[static_cast<std::size_t>(next_)] = sample;
    next_ = (next_ + 1) % kColumns;
    count_ = std::min(count_ + 1, kColumns);
    Show();
}

FrameSample FrameGraph::Mean() const {
    FrameSample sum;
    // Until the ring is full the samples fill slots 0 to count_ - 1, and afterwards every slot, so
    // the order does not matter here.
    for (int i = 0; i < count_; ++i) {
        const FrameSample& s = samples_[static_cast<std::size_t>(i)];
        sum.logicMs += s.logicMs, sum.renderMs += s.renderMs, sum.totalMs += s.totalMs;
    }
    if (count_ == 0) return sum;
    const float n = static_cast<float>(count_);
    return {sum.logicMs / n, sum.renderMs / n, sum.totalMs / n};
}

// Each figure has its own maximum, so they may come from different frames: logic 2, render 9 and
// logic 6, render 3 give 6 and 9.
FrameSample FrameGraph::Worst() const {
    FrameSample worst;
    for (int i = 0; i < count_; ++i) {
        const FrameSample& s = samples_[static_cast<std::size_t>(i)];
        worst.logicMs = std::max(worst.logicMs, s.logicMs);
        worst.renderMs = std::max(worst.renderMs, s.renderMs);
        worst.totalMs = std::max(worst.totalMs, s.totalMs);
    }
    return worst;
}

void FrameGraph::Show() {
    if (!columns_[0].total) return;
    // The newest frame at the right edge.
    for (int i = 0; i < kColumns; ++i) {
        const int age = kColumns - 1 - i;
        Column& column = columns_[static_cast<std::size_t>(i)];
        FrameSample s;
        // Adding kColumns keeps the index from going negative: with next_ at 0, age 0 gives the
        // last slot. Columns older than the first sample stay empty.
        if (age < count_) s = samples_[static_cast<std::size_t>((next_ - 1 - age + kColumns) % kColumns)];
        const auto fill = [](float ms) { return std::clamp(ms / kScaleMs, 0.0f, 1.0f); };
        column.total->fillAmount = fill(s.totalMs);
        // Logic plus render, so the part that shows above the logic bar is the render time alone.
        column.work->fillAmount = fill(s.logicMs + s.renderMs);
        column.logic->fillAmount = fill(s.logicMs);
    }
}

}  // namespace debug
