/*
 * Loops a sweep, a hidden pause and the next sweep by writing two values into a shared material.
 * Start launches the loop, and OnDestroy puts the material back to its resting values for its
 * other users.
 */
#include "game/ui/effects/ShiningItem.h"

#include "engine/FrameTime.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Services.h"
#include "engine/Ui.h"

namespace brellow {

void ShiningItem::Start() {
    img = gameObject().GetComponent<engine::Image>();
    _Shine = StartTask(Shine());
}

void ShiningItem::OnDestroy() {
    // The material is shared: leave it at rest.
    if (!material) return;
    material->width = width;
    material->timeController = 0;
}

engine::Task ShiningItem::Shine() {
    float currentTime = 0;
    // Turns elapsed seconds into a sweep fraction: with shiningTime 2 the speed is 0.5, so 1
    // second in the band is halfway.
    const float speed = 1.0f / shiningTime;
    if (material) {
        material->width = width;
        material->timeController = 0;
    }
    co_await engine::Seconds(1.0f);
    for (;;) {
        if (currentTime <= shiningTime) {
            currentTime += Time().deltaTime;
            if (material) material->timeController = engine::Lerp(0.0f, 1.0f, currentTime * speed);
            co_await engine::NextFrame{};
        } else {
            currentTime = 0;
            if (material) material->width = 0;
            float pause = delayTime;
            if (randomDelay) {
                engine::Random* random = scene().services().random;
                // The upper bound is exclusive, so the pause is 1, 2, 3 or 4 seconds; without a
                // random source it is 1.
                pause = static_cast<float>(random ? random->Range(1, 5) : 1);
            }
            co_await engine::Seconds(pause);
            if (material) material->width = width;
            co_await engine::NextFrame{};
        }
    }
}

}  // namespace brellow
