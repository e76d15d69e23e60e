// The clip generators of the clip table (ClipGenerator signature). Internal
// to src/platform/audio.
#pragma once

#include <span>

namespace platform::synth {

// Effects.cpp
void Click(std::span<float> out, int variant);
void Coin(std::span<float> out, int variant);
void AddPassenger(std::span<float> out, int variant);
void LevelUp(std::span<float> out, int variant);
void GameOver(std::span<float> out, int variant);
void Complete(std::span<float> out, int variant);
void GearChange(std::span<float> out, int variant);
void Boost(std::span<float> out, int variant);

// EngineSounds.cpp
void EngineHum(std::span<float> out, int variant);
void SlowDown(std::span<float> out, int variant);
void Brake(std::span<float> out, int variant);

// MusicLoop.cpp
void MusicLoop(std::span<float> out, int variant);

}  // namespace platform::synth
