/*
 * Carries layout edits into a running scene. For a path, the element's current values are compared
 * with the old layout, and a value that still matches is replaced by the new one. Whatever has
 * been changed since, by a builder or a tween, therefore stays as it is.
 */
#include "game/scene/LiveData.h"

#include "engine/Ui.h"

namespace brellow {

namespace {

// The label of an element: its own, or its "Label" child's (buttons and toggles).
engine::GameObject* LabelObject(engine::GameObject& element) {
    if (element.GetComponent<engine::Text>()) return &element;
    for (engine::GameObject* child : element.children()) {
        if (child->name() == "Label" && child->GetComponent<engine::Text>()) return child;
    }
    return nullptr;
}

bool Move(engine::GameObject& element, const ElementLayout& before, const ElementLayout& after) {
    bool moved = false;
    if (auto* rect = element.GetComponent<engine::RectTransform>()) {
        // Position, size and font size are judged separately. With an old y of 100 and a new one
        // of 120, an element at 100 goes to 120, while one caught at 110 stays there.
        if (rect->anchoredPosition == before.position && before.position != after.position) {
            rect->anchoredPosition = after.position;
            moved = true;
        }
        if (rect->sizeDelta == before.size && before.size != after.size) {
            rect->sizeDelta = after.size;
            moved = true;
        }
    }
    if (engine::GameObject* label = LabelObject(element)) {
        auto* text = label->GetComponent<engine::Text>();
        if (text->fontSize == before.fontSize && before.fontSize != after.fontSize) {
            text->fontSize = after.fontSize;
            moved = true;
        }
        auto* rect = label->GetComponent<engine::RectTransform>();
        // A child label that had its element's old size follows it to the new one; this alone does
        // not count as a move.
        if (label != &element && rect && rect->sizeDelta == before.size) rect->sizeDelta = after.size;
    }
    return moved;
}

}  // namespace

int ApplyLayout(const std::map<std::string, engine::GameObject*, std::less<>>& elements, const UIData& before,
                const UIData& after) {
    int moved = 0;
    for (const auto& [path, element] : elements) {
        if (element && !element->destroyed() && Move(*element, before.Layout(path), after.Layout(path))) ++moved;
    }
    return moved;
}

}  // namespace brellow
