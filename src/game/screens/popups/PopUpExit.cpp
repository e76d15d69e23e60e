/*
 * Forwards show and hide to the base popup; only hiding touches the back-button watch, and
 * quitting needs an application service to be present.
 */
#include "game/screens/popups/PopUpExit.h"

#include "game/flow/EscapeDetection.h"

#include "engine/Scene.h"
#include "engine/Services.h"

namespace brellow {

void PopUpExit::Show() { Popup::Show(); }

void PopUpExit::Hide() {
    Popup::Hide();
    if (EscapeDetection::Instance) EscapeDetection::Instance->StopEscapeDetection(true);
}

void PopUpExit::YesClick() {
    if (engine::Application* application = scene().services().application) application->Quit();
}

}  // namespace brellow
