// A floating sprite: each time its object is enabled it drifts towards a
// fixed point and fades out after 0.5 s, then removes its object.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Task.h"

namespace engine {
class Image;
}

namespace brellow {

class MoveUpFadeAway final : public engine::Component {
public:
    /// Designer-set: the sprite that moves and fades.
    engine::Image* text = nullptr;

protected:
    void OnEnable() override;

private:
    engine::Task StartAnimating();
    engine::Task StartFading();

    engine::Vec3 targetPos{0, 5, 0};
};

}  // namespace brellow
