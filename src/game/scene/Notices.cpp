#include "game/scene/Notices.h"

#include "game/screens/Palette.h"
#include "game/ui/effects/MoveUpAndFadeText.h"
#include "game/ui/effects/MoveUpFadeAway.h"

#include "engine/GameObject.h"

namespace brellow {

engine::Scene::Prefab FloatingNotice(engine::GameObject* canvas, std::string word, engine::Color color, engine::Vec2 at,
                                     engine::Vec2 size) {
    return [canvas, sprite = "word:" + word, color, at, size](engine::Scene& scene, engine::GameObject*) -> engine::GameObject& {
        engine::GameObject& notice = scene.CreateObject("Notice", canvas);
        auto& rect = notice.AddComponent<engine::RectTransform>();
        rect.anchoredPosition = at;
        rect.sizeDelta = size;
        auto& image = notice.AddComponent<engine::Image>();
        image.sprite = sprite;
        image.color = color;
        notice.AddComponent<MoveUpFadeAway>().text = &image;
        return notice;
    };
}

engine::Scene::Prefab PassengersReachedNotice(engine::GameObject* canvas) {
    return [canvas](engine::Scene& scene, engine::GameObject*) -> engine::GameObject& {
        engine::GameObject& notice = scene.CreateObject("PassengersReached", canvas);
        auto& rect = notice.AddComponent<engine::RectTransform>();
        rect.anchoredPosition = {0, 40};
        rect.sizeDelta = {560, 200};
        auto& text = notice.AddComponent<engine::Text>();
        text.fontSize = 64;
        text.color = palette::kYellow;
        notice.AddComponent<MoveUpAndFadeText>().text = &text;
        return notice;
    };
}

}  // namespace brellow
