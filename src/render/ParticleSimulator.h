// Simulates the particles of every playing engine::ParticleSystem in one
// fixed-capacity pool. Particles live in world space: a moving emitter
// leaves a trail. Reads the scene, never changes it, and uses its own
// random numbers so drawing does not disturb the game's sequence.
#pragma once

#include "engine/ParticleEffects.h"
#include "engine/Particles.h"
#include "engine/Scene.h"

#include <cstdint>
#include <string>
#include <vector>

namespace render {

struct Particle {
    engine::Vec3 position;
    engine::Vec3 velocity;
    float age = 0, lifetime = 1;
    engine::Color startColor;
    std::int16_t effect = 0;
};

class ParticleSimulator {
public:
    static constexpr int kDefaultCapacity = 4096;
    static constexpr int kMaxEmitters = 256;

    explicit ParticleSimulator(int capacity = kDefaultCapacity);

    /// Emits for every active playing system of the scene and advances
    /// every particle by `deltaSeconds`. When the pool is full new
    /// particles are dropped, never the live ones.
    void Update(const engine::Scene& scene, float deltaSeconds);

    [[nodiscard]] const std::vector<Particle>& particles() const { return particles_; }
    [[nodiscard]] int capacity() const { return capacity_; }
    /// The templates the systems' effect names pick (the game's data; none at first).
    [[nodiscard]] engine::ParticleEffects& effects() { return effects_; }
    [[nodiscard]] const engine::ParticleEffects& effects() const { return effects_; }
    /// Draws with a copy of `source` (the game's data) and takes it again
    /// at the next Update after it changes (an edit under --watch): playing
    /// systems go on with their template's new values, live particles with
    /// the new template of their effect's name. `source` must outlive the
    /// simulator or be followed by another one.
    void Follow(const engine::ParticleEffects& source);
    /// Removes every particle and forgets every emitter.
    void Clear();

private:
    struct Emitter {
        const engine::ParticleSystem* system = nullptr;
        int effect = 0;
        int playCount = 0;
        float sincePlay = 0;
        float carry = 0;  // fraction of a particle owed by the rate
        bool seen = false;
    };
    static constexpr int kUnresolved = -1;  ///< an emitter's effect after the templates changed
    void TakeEditedEffects();
    Emitter* Track(const engine::ParticleSystem& system);
    void Emit(const engine::ParticleSystem& system, int effect, int count);
    void WarnUnknown(const std::string& name);
    float Uniform(float lo, float hi);

    int capacity_;
    engine::ParticleEffects effects_;
    const engine::ParticleEffects* source_ = nullptr;
    int sourceRevision_ = 0;
    std::vector<std::int16_t> renumbered_;  // old template index -> new, while taking an edit
    std::vector<Particle> particles_;
    std::vector<Emitter> emitters_;
    std::vector<std::string> warned_;
    std::uint32_t rng_ = 0x9E3779B9u;
};

}  // namespace render
