/*
 * Carries out the test actions on the running game and answers each with a short fixed text, which
 * also tells when nothing was done. The functions keep no state of their own: they act on the
 * game's parts, the shifted clock or the local video service they are handed. The clock and the
 * video service may be null, and that case is answered before either is used.
 */
#include "debug/QaTools.h"

#include "debug/ShiftedClock.h"

#include "game/driving/BusBehaviourManager.h"
#include "game/economy/CoinManager.h"
#include "game/flow/ViewController.h"
#include "game/scene/Game.h"
#include "game/scene/GameParts.h"
#include "platform/services/LocalRewardedVideoService.h"

namespace debug {

namespace {
// The LL suffix makes the whole product 64-bit: 86,400,000,000 would overflow a 32-bit int.
constexpr std::int64_t kDayMicros = 24LL * 3600 * 1000000;
}

std::string_view QaAddCoins(brellow::Game& game) {
    game.parts().coinManager->IncreaseCoins(kQaCoins, true);
    return "coins added";
}

// Advances add up, so three presses put the clock three days ahead.
std::string_view QaNextDay(ShiftedClock* clock) {
    if (!clock) return "no clock to move in this build";
    clock->Advance(kDayMicros);
    return "the clock is a day on";
}

std::string_view QaFailRun(brellow::Game& game) {
    const brellow::GameParts& p = game.parts();
    const brellow::BehaviourType behaviour = p.busBehaviourManager->GetCurrentBehaviour();
    // Just these two behaviours count as a run under way. In any other, or on another screen, the
    // bus is left alone, so the brake is not forced on a state that isn't driving.
    const bool driving = behaviour == brellow::BehaviourType::Acceleration || behaviour == brellow::BehaviourType::Boost;
    if (p.viewController->CurrentScreenName() != "GamePlay" || !driving) return "no run to fail";
    p.busBehaviourManager->ChangeBehaviour(brellow::BehaviourType::Brake);
    return "run failed";
}

// Reads the present outcome and sets the one after it, so the service itself holds the place in
// the cycle.
std::string_view QaNextVideoOutcome(platform::LocalRewardedVideoService* video) {
    if (!video) return "no video stand-in";
    switch (video->outcome()) {
        case engine::ShowResult::Finished: video->SetOutcome(engine::ShowResult::Skipped); break;
        case engine::ShowResult::Skipped: video->SetOutcome(engine::ShowResult::Failed); break;
        case engine::ShowResult::Failed: video->SetOutcome(engine::ShowResult::Finished); break;
    }
    return "video outcome changed";
}

std::string_view QaVideoOutcomeName(const platform::LocalRewardedVideoService* video) {
    if (!video) return "-";
    switch (video->outcome()) {
        case engine::ShowResult::Finished: return "finish";
        case engine::ShowResult::Skipped: return "skip";
        case engine::ShowResult::Failed: return "fail";
    }
    return "?";
}

}  // namespace debug
