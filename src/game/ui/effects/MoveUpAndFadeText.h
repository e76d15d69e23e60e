// The floating "+N Passenger / Reached" text over a station: drifts towards
// a fixed point, fades out after 1 s, then removes itself and refreshes the
// passengers-reached counter.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Task.h"

namespace engine {
class Text;
}

namespace brellow {

class MoveUpAndFadeText final : public engine::Component {
public:
    /// Designer-set: the world text that moves and fades.
    engine::Text* text = nullptr;

    /// Writes "+" value " Passenger\nReached" and starts floating.
    void Enable(int value);

private:
    engine::Task StartAnimating();
    engine::Task StartFading();

    engine::Vec3 targetPos{5, 5, 0};
    char buffer_[48] = {};
};

}  // namespace brellow
