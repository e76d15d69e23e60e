#include "game/ui/effects/RotateObject.h"

#include "engine/FrameTime.h"
#include "engine/Transform.h"

namespace brellow {

void RotateObject::StartRotation() {
    // One spin at a time: a second start would leave the first unstoppable.
    StopTask(rotation);
    rotation = StartTask(Rotate());
}

void RotateObject::StopRotation() { StopTask(rotation); }

engine::Task RotateObject::Rotate() {
    for (;;) {
        angle += rotationSpeed * Time().deltaTime;
        transform().RotateLocal({0, 0, 1}, angle);
        co_await engine::NextFrame{};
    }
}

}  // namespace brellow
