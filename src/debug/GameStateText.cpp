/*
 * Writes the current game state as labelled text lines into a buffer the caller owns.
 * WriteGameState reads the live parts of the game and pushes each piece through one Writer, which
 * keeps the write position, so the order of the calls is the order on screen. Popups shares that
 * Writer to put its list in the middle of the first line. Once the buffer is full, later pieces
 * are dropped without an error.
 */
#include "debug/GameStateText.h"

#include "game/core/EncryptedPrefs.h"
#include "game/driving/BusBehaviourManager.h"
#include "game/driving/InputManager.h"
#include "game/driving/RPMMeter.h"
#include "game/driving/RoadConfig.h"
#include "game/economy/CoinManager.h"
#include "game/economy/DailyReward.h"
#include "game/economy/TimeBaseMultiplierReward.h"
#include "game/flow/ViewController.h"
#include "game/scene/Game.h"
#include "game/scene/GameParts.h"
#include "game/ui/BaseUI.h"

#include "engine/GameObject.h"
#include "engine/Ui.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

namespace debug {

namespace {

// Appends to a fixed buffer; what does not fit is cut.
class Writer {
public:
    // Ends the buffer at once, so it is a valid empty string even if nothing is added; a size of
    // zero is left untouched.
    Writer(char* out, std::size_t size) : out_(out), size_(size) {
        if (size_) out_[0] = '\0';
    }
    template <typename... Args>
    void Add(const char* format, Args... args) {
        // One byte stays reserved for the terminator. The test also keeps a zero size from
        // wrapping round in the subtraction below.
        if (used_ + 1 >= size_) return;
        const int written = std::snprintf(out_ + used_, size_ - used_, format, args...);
        // snprintf returns the length it wanted, not what it wrote, hence the clamp. With size 8,
        // 5 used and 6 more characters, two fit, the sum 11 becomes 7, and every later Add returns
        // early.
        if (written > 0) used_ = std::min(size_ - 1, used_ + static_cast<std::size_t>(written));
    }
    // A view need not end in NUL, so its length goes in as the precision. Names passed this way
    // are printed as they are, even with a percent sign in them.
    void Add(std::string_view text) { Add("%.*s", static_cast<int>(text.size()), text.data()); }

private:
    char* out_;
    std::size_t size_;
    std::size_t used_ = 0;
};

void Popups(brellow::Game& game, Writer& w) {
    int shown = 0;
    for (const auto& object : game.scene().objects()) {
        const auto* popup = object->GetComponent<brellow::Popup>();
        if (!popup || object->destroyed() || !popup->IsVisible()) continue;
        // The count is tested before it rises, so the first name gets no comma.
        w.Add(shown++ ? ", " : "");
        w.Add(object->name());
    }
    if (shown == 0) w.Add("none");
}

}  // namespace

void WriteGameState(brellow::Game& game, char* out, std::size_t size) {
    const brellow::GameParts& p = game.parts();
    const brellow::RoadConfig& road = *p.roadConfig;
    Writer w(out, size);
    w.Add("screen ");
    w.Add(p.viewController->CurrentScreenName());
    w.Add("   popups ");
    Popups(game, w);

    w.Add("\nbus ");
    w.Add(brellow::ToString(p.busBehaviourManager->GetCurrentBehaviour()));
    w.Add("   gear %d/%d   speed %.1f -> %.1f", road.currentGear, road.numberOfGears, road.vehicleCurrentSpeed,
          road.vehicleTargetSpeed);

    // The gauge's image may be missing; it then reads as empty.
    const float fill = p.rpmMeter->blueLine ? p.rpmMeter->blueLine->fillAmount : 0.0f;
    // The waiting task can still be running after the shift is done, so both are checked before
    // the window counts as open.
    const bool window = game.scene().tasks().IsRunning(p.inputManager->waitForClickInput) &&
                        !p.inputManager->isShiftDone;
    w.Add("\ngauge %.2f   tap window %s%s", fill, window ? "open" : "closed",
          brellow::RPMMeter::isRedZone ? "   red zone" : "");

    w.Add("\ncoins %.0f   rate %.1f/h   multiplier ", p.coinManager->CoinAmount, p.coinManager->CoinRate);
    if (p.multiplier->timer > 0) w.Add("%.0f s left", p.multiplier->timer);
    else w.Add("off");

    const engine::LocalDateTime& day = p.dailyReward->storedDate;
    w.Add("\ndaily step %d   day %04d-%02d-%02d", brellow::EncryptedPrefs::GetInt("RewardNumber"), day.year, day.month,
          day.day);
}

}  // namespace debug
