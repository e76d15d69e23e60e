/*
 * Runs a one-shot floating text as two tasks side by side. One moves the text every frame and has
 * no end of its own; the other waits, fades the text and then destroys the object, which finishes
 * the effect.
 */
#include "game/ui/effects/MoveUpAndFadeText.h"

#include "game/screens/UIUpdatingManager.h"
#include "game/ui/effects/FloatingMotion.h"

#include "engine/FrameTime.h"
#include "engine/Transform.h"
#include "engine/Ui.h"

#include <cstdio>

namespace brellow {

void MoveUpAndFadeText::Enable(int value) {
    // Even the longest int, 11 characters with its sign, makes 30 characters and a terminator,
    // which fits the 48-byte buffer.
    std::snprintf(buffer_, sizeof buffer_, "+%d Passenger\nReached", value);
    if (text) text->SetText(buffer_);
    StartTask(StartAnimating());
    StartTask(StartFading());
}

engine::Task MoveUpAndFadeText::StartAnimating() {
    for (;;) {
        if (text) {
            engine::Transform& t = text->transform();
            t.SetPosition(FloatTowards(t.position(), targetPos, Time().deltaTime));
        }
        co_await engine::NextFrame{};
    }
}

engine::Task MoveUpAndFadeText::StartFading() {
    co_await engine::Seconds(1.0f);
    for (;;) {
        // Alpha falls by 1 per second and lands exactly on 0, so the equality test below can
        // succeed.
        if (text) text->color.a = engine::MoveTowards(text->color.a, 0.0f, Time().deltaTime);
        if (!text || text->color.a == 0.0f) {
            DestroyObject();
            if (UIUpdatingManager::Instance) UIUpdatingManager::Instance->ChangePassengerReachedText();
            co_return;
        }
        co_await engine::NextFrame{};
    }
}

}  // namespace brellow
