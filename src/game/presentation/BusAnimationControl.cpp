/*
 * Passes bus-up and gear-change requests on as animator triggers; the variants that animate look
 * their animator up again on every enable.
 */
#include "game/presentation/BusAnimationControl.h"

#include "engine/Animator.h"
#include "engine/GameObject.h"

namespace brellow {

void BusAnimationControl::FindAnimation() {
    const auto& children = gameObject().children();
    // Calling front() on an empty list is undefined, so a childless bus gets null and its triggers
    // are skipped.
    busAnimation = children.empty() ? nullptr : children.front()->GetComponent<engine::Animator>();
}

void BusWithAnim::PlayBusUp() {
    if (busAnimation) busAnimation->SetTrigger("BusUp");
}

void BusWithAnim::PlayGearChange() {
    if (busAnimation) busAnimation->SetTrigger("GearChange");
}

void BusWithoutBusUpAnim::PlayGearChange() {
    if (busAnimation) busAnimation->SetTrigger("GearChange");
}

}  // namespace brellow
