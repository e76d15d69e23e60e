// Effect templates: how the particles of a named effect ("dust", "flame",
// "smoke", "burst", "speedLines") are born, move and fade. Designer data:
// the game reads its templates from its data assets (effects.json) and the
// renderer simulates every playing ParticleSystem from them.
#pragma once

#include "engine/Math.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct ParticleEffect {
    std::string name;
    float rate = 0;            ///< particles per second while playing
    int burst = 0;             ///< particles at each Play
    float duration = 0;        ///< seconds of emission after Play; 0: while playing
    float lifetimeMin = 1, lifetimeMax = 1;  ///< seconds
    float speedMin = 1, speedMax = 1;        ///< metres per second
    Vec3 direction{0, 1, 0};   ///< emission axis
    bool localDirection = false;  ///< axis in the emitter's space rather than the world's
    float spread = 30;         ///< half angle of the emission cone, degrees (180: all round)
    float spawnRadius = 0;     ///< metres around the emitter
    Vec3 spawnBox;             ///< half extents of a spawn box in the emitter's space
    Vec3 gravity;              ///< metres per second squared, world space
    float drag = 0;            ///< velocity lost per second, as a fraction
    float startSize = 0.5f, endSize = 0.5f;  ///< metres
    Color endColor{1, 1, 1, 0};  ///< multiplies the start colour at the end of life
    float stretch = 0;         ///< seconds of travel a particle is stretched along (streaks)
    bool additive = false;     ///< glows (adds light) rather than covers
};

/// The templates by name, and the fallback an unknown name shows.
class ParticleEffects {
public:
    /// No templates yet: every name shows the fallback, which emits nothing
    /// until SetFallback gives it values.
    ParticleEffects() : effects_(1) {}

    /// What an unknown name shows; its name is ignored.
    void SetFallback(ParticleEffect fallback);
    /// Adds `effect`, or replaces the template of the same name.
    void Add(ParticleEffect effect);
    /// Takes every template of `edited` (a data file edited while the game
    /// runs); whoever draws from a copy sees the revision change.
    void ReplaceWith(ParticleEffects edited);
    /// Moves on at every change, so a copy can tell it is out of date.
    [[nodiscard]] int revision() const { return revision_; }

    /// Index of the template named `name`, or of the fallback when unknown.
    [[nodiscard]] int Find(std::string_view name) const;
    [[nodiscard]] bool Has(std::string_view name) const { return Find(name) != kFallback; }
    [[nodiscard]] const ParticleEffect& at(int index) const { return effects_[static_cast<std::size_t>(index)]; }
    [[nodiscard]] int size() const { return static_cast<int>(effects_.size()); }

private:
    static constexpr int kFallback = 0;  ///< the first template, nameless
    std::vector<ParticleEffect> effects_;
    int revision_ = 0;
};

}  // namespace engine
