// Scoped batch on the scene's preference store: the coins taken or given and
// what they bought land in one commit, so a crash never keeps one without
// the other. Does nothing when the scene has no store.
#pragma once

#include "engine/PreferenceStore.h"
#include "engine/Scene.h"

namespace brellow {

class SaveTogether {
public:
    explicit SaveTogether(const engine::Scene& scene) : store_(scene.services().store) {
        if (store_) store_->BeginBatch();
    }
    ~SaveTogether() {
        if (store_) store_->EndBatch();
    }
    SaveTogether(const SaveTogether&) = delete;
    SaveTogether& operator=(const SaveTogether&) = delete;

private:
    engine::PreferenceStore* store_;
};

}  // namespace brellow
