/*
 * Puts a road segment at a fixed x distance from its target, keeping its own y and z.
 */
#include "game/world/PlatformData.h"

#include "engine/Transform.h"

namespace brellow {

void PlatformData::Start() { initPos = transform().position(); }

void PlatformData::SetPosition() {
    if (!targetPoint) return;
    engine::Vec3 position = transform().position();
    position.x = targetPoint->transform().position().x + OffsetValue;
    transform().SetPosition(position);
}

}  // namespace brellow
