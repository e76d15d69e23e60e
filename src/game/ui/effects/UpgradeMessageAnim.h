// The upgrade message picture: blocks the on-screen buttons, fades in, then
// straight out again, and gives the buttons back when it has faded out.
#pragma once

#include "engine/Component.h"
#include "engine/Task.h"

#include <string>

namespace engine {
class Image;
}

namespace brellow {

class UpgradeMessageAnim final : public engine::Component {
public:
    // Designer-set.
    std::string passengerUpgrade;     ///< sprite of a capacity upgrade
    std::string transmissionUpgrade;  ///< sprite of a transmission upgrade
    engine::Image* mainImage = nullptr;

    /// Buttons off, the picture for the upgrade shown, and its fade-in started.
    void StartShowingImage(bool isTransmissionImage);

private:
    engine::Task StartShowing();
    engine::Task StartFading();

    engine::TaskHandle fade_;
};

}  // namespace brellow
