/*
 * Builds the overlay's canvases, elements and buttons as engine objects, and answers where an
 * element lies, whether it shows and whether a point is on it. A view makes its canvas first and
 * hangs elements under it, because position and visibility are both found by walking up the
 * parents. A point from TakePress can go straight to Covers. Nothing is kept here between calls;
 * the state lives in the scene and the input.
 */
#include "platform/services/OverlayKit.h"

#include <cmath>

namespace platform::overlay {

namespace {
constexpr float kLip = 12;  // reference pixels of darker face under a button

engine::Color Darker(engine::Color c) { return {c.r * 0.62f, c.g * 0.62f, c.b * 0.62f, c.a}; }
}  // namespace

engine::Canvas& MakeCanvas(engine::Scene& scene, std::string name, engine::Color shade) {
    engine::GameObject& root = scene.CreateObject(std::move(name));
    auto& canvas = root.AddComponent<engine::Canvas>();
    canvas.sortingOrder = kSortingOrder;
    canvas.SetEnabled(false);
    // Stretched over the whole canvas, whatever the window's shape.
    engine::GameObject& cover = Element(scene, root, "Shade", {0, 0}, {0, 0});
    auto& rect = *cover.GetComponent<engine::RectTransform>();
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 1};
    Panel(cover, shade, 0);
    return canvas;
}

engine::GameObject& Element(engine::Scene& scene, engine::GameObject& parent, std::string name, engine::Vec2 at,
                            engine::Vec2 size) {
    engine::GameObject& object = scene.CreateObject(std::move(name), &parent);
    auto& rect = object.AddComponent<engine::RectTransform>();
    rect.anchoredPosition = at;
    rect.sizeDelta = size;
    return object;
}

engine::Image& Panel(engine::GameObject& object, engine::Color color, float cornerRadius) {
    auto& image = object.AddComponent<engine::Image>();
    image.color = color;
    image.cornerRadius = cornerRadius;
    return image;
}

engine::Text& Label(engine::GameObject& object, std::string_view text, float fontSize, engine::Color color,
                    engine::TextAlignment alignment) {
    auto& label = object.AddComponent<engine::Text>();
    label.SetText(text);
    label.fontSize = fontSize;
    label.color = color;
    label.alignment = alignment;
    return label;
}

engine::GameObject& Button(engine::Scene& scene, engine::GameObject& parent, std::string name, engine::Vec2 at,
                           engine::Vec2 size, std::string_view label, engine::Color face) {
    engine::GameObject& button = Element(scene, parent, std::move(name), at, size);
    const float corner = size.y * 0.3f;
    // The lip has the face's full size but sits 12 lower, so just a 12-pixel strip shows below the
    // face. That strip lies outside the rectangle of the returned object.
    Panel(Element(scene, button, "Lip", {0, -kLip}, size), Darker(face), corner);
    Panel(Element(scene, button, "Face", {0, 0}, size), face, corner);
    Label(Element(scene, button, "Label", {0, 0}, size), label, size.y * 0.42f, {1, 1, 1, 1});
    return button;
}

// Adds up the offsets from the element to the root, starting at the middle of the canvas: on a
// 1000 by 2000 canvas, an element at (0, -200) in a parent at (50, 100) gives (550, 900). Anchors
// are not looked at, so this holds for centred elements.
engine::Vec2 CentreOf(const engine::GameObject& element) {
    engine::Vec2 centre = element.scene().canvasSize() * 0.5f;
    for (const engine::GameObject* o = &element; o; o = o->parent()) {
        if (const auto* rect = o->GetComponent<engine::RectTransform>()) centre = centre + rect->anchoredPosition;
    }
    return centre;
}

// The nearest canvas up the chain decides; an element under no canvas does not show.
bool Shown(const engine::GameObject& element) {
    if (!element.activeInHierarchy()) return false;
    for (const engine::GameObject* o = &element; o; o = o->parent()) {
        if (const auto* canvas = o->GetComponent<engine::Canvas>()) return canvas->enabled();
    }
    return false;
}

bool Covers(const engine::GameObject& element, engine::Vec2 point) {
    const auto* rect = element.GetComponent<engine::RectTransform>();
    if (!rect || !Shown(element)) return false;
    const engine::Vec2 d = point - CentreOf(element);
    // Edges count: at width 200 an offset of 100 gives 200 <= 200. Rounded corners are not cut
    // out.
    return std::fabs(d.x) * 2 <= rect->sizeDelta.x && std::fabs(d.y) * 2 <= rect->sizeDelta.y;
}

bool TakePress(engine::Input& input, engine::Vec2& point) {
    if (!input.GetPointerDown()) return false;
    // The press is consumed wherever it fell, so one that misses the view's buttons is taken from
    // the game too.
    point = input.pointerPosition();
    input.ConsumePointer();
    return true;
}

bool TakeBack(engine::Input& input) {
    // One held from before the view showed is taken too: the game's popups close on a held back button.
    const bool pressed = input.GetKeyDown(engine::Key::Escape);
    if (pressed || input.GetKey(engine::Key::Escape)) input.ConsumeKey(engine::Key::Escape);
    return pressed;
}

}  // namespace platform::overlay
