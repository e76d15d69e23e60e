// The particle effect templates of assets/data/effects.json:
//
//   { "fallback": {field: value, ...},            what an unknown effect name shows
//     "effects": [{"name": "dust", field: value, ...}, ...] }
//
// Fields (each optional, neutral when absent): rate, burst, duration,
// lifetimeMin, lifetimeMax, speedMin, speedMax, direction [x, y, z],
// localDirection, spread (degrees, 0 to 180), spawnRadius, spawnBox [x, y, z],
// gravity [x, y, z], drag, startSize, endSize, endColor, stretch, additive.
#pragma once

#include "game/data/DataReader.h"

#include "engine/ParticleEffects.h"

namespace brellow {

/// Reads the file's root; every fault goes to the node's errors.
[[nodiscard]] engine::ParticleEffects LoadEffects(const data::DataNode& root);

}  // namespace brellow
