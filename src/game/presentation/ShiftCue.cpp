/*
 * Shows a pulsing word and arrow while the shift window is open, until enough good shifts have
 * been counted. OnRated counts in memory only; Save writes the count when the gameplay screen is
 * left, on pause or on quit. LateUpdate drives the visuals from the time the cue has been showing.
 */
#include "game/presentation/ShiftCue.h"

#include "game/driving/InputManager.h"
#include "game/flow/ScreenEnum.h"
#include "game/flow/ViewController.h"

#include "engine/FrameTime.h"
#include "engine/GameObject.h"
#include "engine/PreferenceStore.h"
#include "engine/Scene.h"
#include "engine/Ui.h"

#include <cmath>

namespace brellow {

namespace {
constexpr float kPulsesPerSecond = 2.5f;
constexpr float kFadeInSeconds = 0.12f;
constexpr float kPulseScale = 0.14f;
constexpr float kArrowBob = 0.18f;  // world units (18 reference pixels)
constexpr float kTwoPi = 6.2831853f;
}  // namespace

void ShiftCue::Start() {
    const engine::PreferenceStore* store = scene().services().store;
    goodShifts_ = store ? store->GetInt(kStoreKey) : 0;
    Show(0, 0);
}

void ShiftCue::OnRated(int picture) {
    if (picture <= 0 || learned()) return;
    ++goodShifts_;
    unsaved_ = true;
}

void ShiftCue::Save() {
    engine::PreferenceStore* store = scene().services().store;
    // Without a store the unsaved flag stays set, so the count is not taken for written.
    if (!unsaved_ || !store) return;
    store->SetInt(kStoreKey, goodShifts_);
    unsaved_ = false;
}

void ShiftCue::OnApplicationPause(bool paused) {
    if (paused) Save();
}

void ShiftCue::OnApplicationQuit() { Save(); }

void ShiftCue::LateUpdate() {
    const bool windowOpen =
        inputManager && inputManager->IsTaskRunning(inputManager->waitForClickInput) && !inputManager->isShiftDone;
    // Compares names, so before any screen is shown the empty name also counts as being away from
    // gameplay.
    if (unsaved_ && viewController && viewController->CurrentScreenName() != ToString(ScreenEnum::GamePlay)) Save();
    if (!windowOpen || learned()) {
        if (showing_) Show(0, 0);
        showing_ = false;
        // Restarting the clock makes the next window fade in from nothing again.
        shownFor_ = 0;
        return;
    }
    showing_ = true;
    shownFor_ += Time().deltaTime;
    // Full opacity comes after 0.12 s; at 0.06 s alpha is 0.5.
    const float alpha = std::fmin(shownFor_ / kFadeInSeconds, 1.0f);
    // Maps the sine from -1..1 to 0..1. One pulse takes 0.4 s: it starts at 0.5 and peaks at 0.1
    // s, where the word is at scale 1.14 and the arrow 0.18 units down.
    Show(alpha, std::sin(shownFor_ * kPulsesPerSecond * kTwoPi) * 0.5f + 0.5f);
}

void ShiftCue::Show(float alpha, float pulse) {
    if (word) {
        word->color.a = alpha;
        const float s = 1.0f + kPulseScale * pulse;
        word->gameObject().transform().localScale = {s, s, 1};
    }
    if (arrow) {
        arrow->color.a = alpha;
        arrow->gameObject().transform().localPosition = {0, -kArrowBob * pulse, 0};
    }
}

}  // namespace brellow
