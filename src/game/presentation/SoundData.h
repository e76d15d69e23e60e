// The sound data of assets/data/sounds.json: the clip of every purpose, the
// engine and brake sounds of every bus model, the channels' volumes, and the
// length of every clip (the clips themselves are synthesised by the audio
// back end from these names).
#pragma once

#include "game/presentation/SoundManager.h"

#include "game/data/DataReader.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace brellow {

struct SoundChannelData {
    std::string clip;  ///< the clip the channel holds from the start (music only)
    float volume = 1.0f;
    bool loop = false;
    bool playOnAwake = false;  ///< plays whenever the channel is enabled (the music)
};

struct SoundData {
    SoundChannelData effects;
    SoundChannelData engine;
    SoundChannelData music;
    // The clips of SoundManager, by purpose.
    std::string button, levelUp, coinCollected, addPassenger, gearChanged, NOS, BusSound, gameOver, gameComplete, busBrake;
    std::vector<BusSounds> busSounds;
    /// Seconds, for every clip named above.
    std::unordered_map<std::string, float> clipLengths;
};

/// Reads the file's root; every fault goes to the node's errors.
[[nodiscard]] SoundData LoadSoundData(const data::DataNode& root);

/// Sets the clips and bus sounds of `manager`, and the clip, volume and loop
/// of each of its channels that is set.
void ApplySoundData(const SoundData& data, SoundManager& manager);

}  // namespace brellow
