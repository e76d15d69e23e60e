// The first-run lesson of the one mechanic: while a shift window is open a
// "TAP!" with an arrow pulses over the gauge, until the player has shifted
// well (above the lowest rating) a few times. The count is kept in the
// platform store, so the lesson is given once, not every start (written
// once the run's screen has gone, or the app pauses: a run's frames write
// nothing). It is a hint, not progress: it skips the protected store, whose
// writes draw on the game's random numbers and would move the obstacles.
#pragma once

#include "engine/Component.h"

#include <string_view>

namespace engine {
class Image;
}  // namespace engine

namespace brellow {

class InputManager;
class ViewController;

class ShiftCue final : public engine::Component {
public:
    /// The store key of the good shifts counted so far.
    static constexpr std::string_view kStoreKey = "ShiftCueGoodShifts";

    InputManager* inputManager = nullptr;
    ViewController* viewController = nullptr;
    engine::Image* word = nullptr;   ///< "TAP!"
    engine::Image* arrow = nullptr;  ///< points down at the gauge
    int goodShiftsToLearn = 3;

    /// A tap was rated `picture` (0..3): ratings above the lowest count toward the lesson.
    void OnRated(int picture);
    /// True while the cue is (or would be) drawn.
    [[nodiscard]] bool showing() const { return showing_; }
    [[nodiscard]] bool learned() const { return goodShifts_ >= goodShiftsToLearn; }

protected:
    void Start() override;
    void LateUpdate() override;  // after the timed tasks that open and close the window
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    void Show(float alpha, float pulse);
    void Save();

    int goodShifts_ = 0;
    bool unsaved_ = false;
    float shownFor_ = 0;
    bool showing_ = false;
};

}  // namespace brellow
