/*
 * Registers a volume with its scene while it is enabled, tests two boxes for overlap and passes a
 * contact to the components of both objects.
 */
#include "engine/TriggerVolume.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"

#include <cmath>

namespace engine {

void TriggerVolume::OnEnable() { scene().AddTrigger(*this); }
void TriggerVolume::OnDisable() { scene().RemoveTrigger(*this); }

bool TriggerVolume::Overlaps(const TriggerVolume& other) const {
    const Vec3 ca = transform().TransformPoint(center);
    const Vec3 cb = other.transform().TransformPoint(other.center);
    const Vec3 sa = Vec3::Scale(transform().lossyScale(), size);
    const Vec3 sb = Vec3::Scale(other.transform().lossyScale(), other.size);
    // Doubled centre distance against the summed full sizes: centres 3 apart with sizes 2 and 4
    // give 6 <= 6, so touching counts. The absolute sizes allow for negative scales.
    return std::fabs(ca.x - cb.x) * 2 <= std::fabs(sa.x) + std::fabs(sb.x) &&
           std::fabs(ca.y - cb.y) * 2 <= std::fabs(sa.y) + std::fabs(sb.y) &&
           std::fabs(ca.z - cb.z) * 2 <= std::fabs(sa.z) + std::fabs(sb.z);
}

void TriggerVolume::SendEnter(TriggerVolume& a, TriggerVolume& b) {
    GameObject& objectA = a.gameObject();
    GameObject& objectB = b.gameObject();
    // Goes by index and reads the size each turn, because a handler may add components during the
    // loop.
    for (std::size_t i = 0; i < objectA.components().size(); ++i) {
        Component& c = *objectA.components()[i];
        if (c.awake_ && !c.destroyed_) c.OnTriggerEnter(objectB);
    }
    for (std::size_t i = 0; i < objectB.components().size(); ++i) {
        Component& c = *objectB.components()[i];
        if (c.awake_ && !c.destroyed_) c.OnTriggerEnter(objectA);
    }
}

}  // namespace engine
