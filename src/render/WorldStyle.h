// The look of the world: one directional light, ambient, sky and fog.
#pragma once

#include "engine/Math.h"

namespace render {

struct WorldStyle {
    engine::Vec3 lightDirection{0.35f, -0.8f, 0.45f};  ///< the way the light travels
    engine::Color lightColor{1.0f, 0.96f, 0.88f, 1};
    engine::Color ambient{0.45f, 0.5f, 0.6f, 1};
    engine::Color skyZenith{0.28f, 0.55f, 0.92f, 1};
    engine::Color skyHorizon{0.78f, 0.89f, 0.98f, 1};
    float fogStart = 60;   ///< metres from the camera where fog begins
    float fogEnd = 320;    ///< metres where it hides everything
    engine::Color clear{0.05f, 0.05f, 0.07f, 1};  ///< under the sky, seen only if the sky is not drawn
};

}  // namespace render
