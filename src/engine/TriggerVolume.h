// A box trigger volume. When two volumes of different objects come to
// overlap in a fixed step, every component of each object gets one
// OnTriggerEnter with the other object; they must separate before the next.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class TriggerVolume : public Component {
public:
    TriggerVolume(Vec3 center, Vec3 size) : center(center), size(size) {}

    Vec3 center;        ///< local-space centre of the box
    Vec3 size{1, 1, 1}; ///< local-space size of the box (scaled by the object's scale)

    /// Axis-aligned world-space overlap (rotation is ignored: road objects stay upright).
    [[nodiscard]] bool Overlaps(const TriggerVolume& other) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Scene;
    static void SendEnter(TriggerVolume& a, TriggerVolume& b);
};

}  // namespace engine
