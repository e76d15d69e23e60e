// Scoped batch on the scene's preference store: the coins taken or given and
// what they bought land in one commit, so a crash never keeps one without
// the other. Does nothing when the scene has no store.
#pragma once

#include "engine/PreferenceStore.h"
#include "engine/Scene.h"

#include <optional>

namespace brellow {

class SaveTogether {
public:
    explicit SaveTogether(const engine::Scene& scene) {
        if (engine::PreferenceStore* store = scene.services().store) batch_.emplace(*store);
    }

private:
    std::optional<engine::PreferenceBatch> batch_;
};

}  // namespace brellow
