/*
 * Recycles road segments in child order by moving the current one past its ring target, the child
 * before it. Linking the ring and collecting the children come first, then registration starts the
 * late ticks. Both classes rely on the same child order, so the index and the links stay in step.
 */
#include "game/world/PlatformScrolling.h"

#include "game/core/ProcessingUpdate.h"
#include "game/driving/BusSystem.h"
#include "game/flow/GameStateManager.h"
#include "game/world/PlatformData.h"

#include "engine/GameObject.h"

namespace brellow {

void PlatformScrolling::Start() {
    const auto& children = gameObject().children();
    platformCount = static_cast<int>(children.size());
    platforms.clear();
    for (const engine::GameObject* child : children) platforms.push_back(child->GetComponent<PlatformData>());
    currentPlatformNumber = 0;
}

void PlatformScrolling::PlatformStart() { ProcessingUpdate::Instance->Add(this); }

void PlatformScrolling::PlatformEnd() { ProcessingUpdate::Instance->Remove(this); }

// Needs each segment's Start to have run, because initPos is recorded there.
void PlatformScrolling::ResetStations() {
    for (PlatformData* platform : platforms) {
        if (platform) platform->transform().SetPosition(platform->initPos);
    }
    currentPlatformNumber = 0;
}

void PlatformScrolling::LateTick() {
    const GameStateManager* flow = GameStateManager::Instance;
    if (platformCount == 0 || !flow || !flow->busSystem) return;
    PlatformData* platform = platforms[static_cast<std::size_t>(currentPlatformNumber)];
    // With the bus at x 100, a segment at 79 moves and one at 80 stays.
    const float busX = flow->busSystem->transform().position().x;
    // One segment per tick at most, even when several have fallen behind.
    if (platform && platform->transform().position().x < busX - 20.0f) {
        platform->SetPosition();
        // After the last child the index wraps to 0, whose target is that last child.
        currentPlatformNumber = currentPlatformNumber + 1 >= platformCount ? 0 : currentPlatformNumber + 1;
    }
}

void AutoNextPlaformSetter::SetParent() {
    const auto& children = gameObject().children();
    const std::size_t count = children.size();
    for (std::size_t i = 0; i < count; ++i) {
        PlatformData* platform = children[i]->GetComponent<PlatformData>();
        if (!platform) continue;
        platform->targetPoint = children[i == 0 ? count - 1 : i - 1]->GetComponent<PlatformData>();
    }
}

}  // namespace brellow
