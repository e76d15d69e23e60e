// Small builders for UI test scenes.
#pragma once

#include "engine/Engine.h"

namespace render_test {

// Anchors are fractions of the parent. The size is added to the span between them: with equal
// anchors it is the element's size, while -40 across a full 1080 leaves 1040.
struct Placement {
    engine::Vec2 anchorMin{0.5f, 0.5f};
    engine::Vec2 anchorMax{0.5f, 0.5f};
    engine::Vec2 position;
    engine::Vec2 size{100, 100};
    engine::Vec2 pivot{0.5f, 0.5f};
};

inline engine::GameObject& AddCanvas(engine::Scene& scene, const char* name, int sortingOrder = 0) {
    engine::GameObject& object = scene.CreateObject(name);
    object.AddComponent<engine::Canvas>().sortingOrder = sortingOrder;
    return object;
}

// Siblings stack in the order they are added, so a later one covers an earlier one for drawing and
// for presses.
inline engine::GameObject& AddElement(engine::Scene& scene, engine::GameObject& parent, const char* name,
                                      const Placement& p) {
    engine::GameObject& object = scene.CreateObject(name, &parent);
    auto& rect = object.AddComponent<engine::RectTransform>();
    rect.anchorMin = p.anchorMin;
    rect.anchorMax = p.anchorMax;
    rect.anchoredPosition = p.position;
    rect.sizeDelta = p.size;
    rect.pivot = p.pivot;
    return object;
}

// An element needs an image to appear in the layout; a bare one only places its children.
inline engine::Image& AddImage(engine::GameObject& object, engine::Color color, const char* sprite = "") {
    auto& image = object.AddComponent<engine::Image>();
    image.color = color;
    image.sprite = sprite;
    return image;
}

}  // namespace render_test
