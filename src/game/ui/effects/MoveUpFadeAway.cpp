/*
 * Starts a mover and a fader together whenever the object is enabled. The mover loops without an
 * end; the fader decides how long the effect lasts and destroys the object.
 */
#include "game/ui/effects/MoveUpFadeAway.h"

#include "game/ui/effects/FloatingMotion.h"

#include "engine/FrameTime.h"
#include "engine/Transform.h"
#include "engine/Ui.h"

namespace brellow {

void MoveUpFadeAway::OnEnable() {
    StartTask(StartAnimating());
    StartTask(StartFading());
}

engine::Task MoveUpFadeAway::StartAnimating() {
    for (;;) {
        if (text) {
            engine::Transform& t = text->transform();
            t.SetPosition(FloatTowards(t.position(), targetPos, Time().deltaTime));
        }
        co_await engine::NextFrame{};
    }
}

engine::Task MoveUpFadeAway::StartFading() {
    co_await engine::Seconds(0.5f);
    for (;;) {
        if (text) text->color.a = engine::MoveTowards(text->color.a, 0.0f, Time().deltaTime);
        // A missing sprite counts as fully faded, so the object is still removed after the first
        // wait.
        if (!text || text->color.a == 0.0f) {
            DestroyObject();
            co_return;
        }
        co_await engine::NextFrame{};
    }
}

}  // namespace brellow
