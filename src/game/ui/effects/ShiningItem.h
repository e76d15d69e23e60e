// A light band sweeping across a UI image again and again. The band is two
// values of the image's shine material ("_Width", "_TimeController"),
// shared by every image that uses the same material.
#pragma once

#include "engine/Component.h"
#include "engine/Task.h"

namespace engine {
class Image;
}

namespace brellow {

/// The two float properties the shine effect reads.
struct ShineMaterial {
    float width = 0.0f;           ///< "_Width": band width; 0 hides the band
    float timeController = 0.0f;  ///< "_TimeController": sweep position 0..1
};

class ShiningItem final : public engine::Component {
public:
    // Designer-set.
    float shiningTime = 1.0f;  ///< seconds of one sweep
    float width = 0.2f;        ///< band width while shown
    bool randomDelay = false;  ///< pause of 1 to 4 whole seconds instead of delayTime
    float delayTime = 1.0f;    ///< pause between sweeps
    ShineMaterial* material = nullptr;  ///< the material assigned to the image

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Task Shine();

    engine::Image* img = nullptr;
    engine::TaskHandle _Shine;
};

}  // namespace brellow
