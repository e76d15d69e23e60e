/*
 * Builds the fading menu notices as prefabs: closures that, when run, create an object on a fixed
 * canvas, place it and hook its image or text to a drift-up effect. Sprite name, colour and layout
 * are copied into the closure, but the canvas is held as a bare pointer and has to outlive it.
 * Place does the shared positioning.
 */
#include "game/scene/Notices.h"

#include "game/scene/RunScreensBuilder.h"
#include "game/screens/Palette.h"
#include "game/ui/effects/MoveUpAndFadeText.h"
#include "game/ui/effects/MoveUpFadeAway.h"

#include "engine/GameObject.h"

namespace brellow {

namespace {

/// Placed straight on the canvas where ScreenFactory would place it in its anchor box
/// (a reference canvas pinned to the anchor): the same spot, following the same edge.
void Place(engine::GameObject& notice, const ElementLayout& layout) {
    auto& rect = notice.AddComponent<engine::RectTransform>();
    rect.anchorMin = rect.anchorMax = layout.anchor;
    // With anchor (1, 1) this is minus half a reference canvas on both axes: the centre of a box
    // hung from the top right corner, from which layout.position is measured.
    const engine::Vec2 boxCentre{(0.5f - layout.anchor.x) * ScreenFactory::kReferenceCanvas.x,
                                 (0.5f - layout.anchor.y) * ScreenFactory::kReferenceCanvas.y};
    rect.anchoredPosition = layout.position + boxCentre;
    rect.sizeDelta = layout.size;
}

}  // namespace

engine::Scene::Prefab FloatingNotice(engine::GameObject* canvas, std::string word, engine::Color color,
                                     const ElementLayout& layout) {
    // The parent argument is left unnamed and ignored, since the notice goes on the captured
    // canvas.
    return [canvas, sprite = "word:" + word, color, layout](engine::Scene& scene, engine::GameObject*) -> engine::GameObject& {
        engine::GameObject& notice = scene.CreateObject("Notice", canvas);
        Place(notice, layout);
        auto& image = notice.AddComponent<engine::Image>();
        image.sprite = sprite;
        image.color = color;
        notice.AddComponent<MoveUpFadeAway>().text = &image;
        return notice;
    };
}

engine::Scene::Prefab PassengersReachedNotice(engine::GameObject* canvas, const ElementLayout& layout) {
    return [canvas, layout](engine::Scene& scene, engine::GameObject*) -> engine::GameObject& {
        engine::GameObject& notice = scene.CreateObject("PassengersReached", canvas);
        Place(notice, layout);
        auto& text = notice.AddComponent<engine::Text>();
        text.fontSize = layout.fontSize;
        text.color = palette::kYellow;
        notice.AddComponent<MoveUpAndFadeText>().text = &text;
        return notice;
    };
}

}  // namespace brellow
