/*
 * Polls the C key every frame and saves a screenshot through the scene's application service,
 * counting up only after a capture call.
 */
#include "game/services/CaptureScreenShot.h"

#include "engine/Input.h"
#include "engine/Scene.h"

#include <cstdio>

namespace brellow {

void CaptureScreenShot::Update() {
    if (!GetInput().GetKey(engine::Key::C)) return;
    engine::Application* application = scene().services().application;
    if (!application) return;
    char fileName[32];
    std::snprintf(fileName, sizeof fileName, "Demo%d.jpeg", i);
    application->CaptureScreenshot(fileName);
    ++i;
}

}  // namespace brellow
