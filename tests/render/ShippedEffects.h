// The game's own particle templates (assets/data/effects.json), read by the
// game's data loader as every front end gets them.
#pragma once

#include "game/data/DataReader.h"
#include "game/presentation/EffectsData.h"

#include <gtest/gtest.h>

namespace testing_support {

inline void LoadShippedEffects(engine::ParticleEffects& effects) {
    brellow::data::DataErrors errors;
    const brellow::data::DataFile file(BRELLOW_ASSET_DIR "/data", "effects.json", errors);
    ASSERT_TRUE(file.ok()) << errors.Report();
    effects = brellow::LoadEffects(file.root());
    ASSERT_TRUE(errors.empty()) << errors.Report();
}

}  // namespace testing_support
