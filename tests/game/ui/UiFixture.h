// A screen root as the builders make it: Canvas, still backdrop (child 0),
// moving content (child 1), driven at 60 frames per second.
#pragma once

#include "game/ui/BaseUI.h"
#include "game/ui/UITransitions.h"

#include "engine/Engine.h"

#include <memory>
#include <string_view>

namespace ui_test {

inline constexpr double kFrame = 1.0 / 60.0;

struct ScreenFixture {
    engine::Scene scene;
    brellow::BaseUI* ui = nullptr;
    engine::RectTransform* content = nullptr;
    int showEnded = 0;
    int hideEnded = 0;

    template <typename Screen = brellow::BaseUI>
    Screen& Build() {
        Screen* built = nullptr;
        {
            engine::Scene::BuildScope scope(scene);
            engine::GameObject& root = scene.CreateObject("Screen");
            root.AddComponent<engine::Canvas>();
            scene.CreateObject("Backdrop", &root).AddComponent<engine::RectTransform>();
            content = &scene.CreateObject("Content", &root).AddComponent<engine::RectTransform>();
            built = &root.AddComponent<Screen>();
            built->OnShowEnded.AddListener([this] { ++showEnded; });
            built->OnHideEnded.AddListener([this] { ++hideEnded; });
            ui = built;
        }
        // Calls below then happen after a 60 fps frame, as they do in the game.
        scene.RunFrame(kFrame);
        return *built;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene.RunFrame(kFrame);
    }
    [[nodiscard]] bool visible() const { return ui->IsVisible(); }
    [[nodiscard]] float x() const { return content->anchoredPosition.x; }
    [[nodiscard]] float y() const { return content->anchoredPosition.y; }
    [[nodiscard]] float scale() const { return content->transform().localScale.x; }
};

/// The designer transition `type` (a show or hide: T) off `edge`, with a
/// linear 0..1 curve.
template <typename T>
std::unique_ptr<T> Linear(std::string_view type, float seconds, brellow::Edge edge = brellow::Edge::Left) {
    auto t = std::make_unique<T>(*brellow::FindTransitionShape(type), edge);
    t->animationTime = seconds;
    t->animationCurve = engine::Curve::Linear01();
    return t;
}

}  // namespace ui_test
