// A particle effect: the game plays and stops it and sets its start colour;
// the renderer simulates and draws the particles from the effect's template.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

#include <string>

namespace engine {

class ParticleSystem : public Component {
public:
    explicit ParticleSystem(std::string effect = {}) : effect(std::move(effect)) {}

    void Play();
    void Stop();
    [[nodiscard]] bool isPlaying() const { return playing_; }
    /// Times Play was called: lets the renderer restart bursts.
    [[nodiscard]] int playCount() const { return playCount_; }

    std::string effect;  ///< name of the effect template in the data assets
    Color startColor{1, 1, 1, 1};

private:
    bool playing_ = false;
    int playCount_ = 0;
};

}  // namespace engine
