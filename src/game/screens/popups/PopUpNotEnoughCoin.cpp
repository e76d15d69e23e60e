/*
 * Uses isShowAvail as a gate, flipped before the base call, so each accepted show takes the back
 * button once and each accepted hide releases it once.
 */
#include "game/screens/popups/PopUpNotEnoughCoin.h"

#include "game/flow/EscapeDetection.h"

namespace brellow {

void PopUpNotEnoughCoin::Show() {
    if (!isShowAvail) return;
    isShowAvail = false;
    Popup::Show();
    if (EscapeDetection::Instance) EscapeDetection::Instance->StartEscapeDetection([this] { Hide(); });
}

void PopUpNotEnoughCoin::Hide() {
    if (isShowAvail) return;
    isShowAvail = true;
    Popup::Hide();
    if (EscapeDetection::Instance) EscapeDetection::Instance->StopEscapeDetection(true);
}

}  // namespace brellow
