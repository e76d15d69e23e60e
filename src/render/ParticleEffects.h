// Effect templates: how the particles of a named effect ("dust", "flame",
// "smoke", "burst", "speedLines") are born, move and fade. Designer data: the
// game's templates are assets/data/effects.json, read with LoadJson.
#pragma once

#include "engine/Math.h"

#include <string>
#include <string_view>
#include <vector>

namespace render {

struct ParticleEffect {
    std::string name;
    float rate = 0;            ///< particles per second while playing
    int burst = 0;             ///< particles at each Play
    float duration = 0;        ///< seconds of emission after Play; 0: while playing
    float lifetimeMin = 1, lifetimeMax = 1;  ///< seconds
    float speedMin = 1, speedMax = 1;        ///< metres per second
    engine::Vec3 direction{0, 1, 0};  ///< emission axis
    bool localDirection = false;      ///< axis in the emitter's space rather than the world's
    float spread = 30;         ///< half angle of the emission cone, degrees (180: all round)
    float spawnRadius = 0;     ///< metres around the emitter
    engine::Vec3 spawnBox;     ///< half extents of a spawn box in the emitter's space
    engine::Vec3 gravity;      ///< metres per second squared, world space
    float drag = 0;            ///< velocity lost per second, as a fraction
    float startSize = 0.5f, endSize = 0.5f;  ///< metres
    engine::Color endColor{1, 1, 1, 0};      ///< multiplies the start colour at the end of life
    float stretch = 0;         ///< seconds of travel a particle is stretched along (streaks)
    bool additive = false;     ///< glows (adds light) rather than covers
};

class ParticleEffects {
public:
    /// No templates yet: every name shows the fallback, which emits nothing
    /// until a table gives it values.
    ParticleEffects();

    /// Index of the template named `name`, or of the fallback when unknown.
    [[nodiscard]] int Find(std::string_view name) const;
    [[nodiscard]] bool Has(std::string_view name) const;
    [[nodiscard]] const ParticleEffect& at(int index) const { return effects_[static_cast<std::size_t>(index)]; }
    [[nodiscard]] int size() const { return static_cast<int>(effects_.size()); }

    /// Merges a table `{"fallback": {field: value, ...}, "effects": [{"name":
    /// ..., field: value, ...}]}` read from the file `fileName`: the fallback
    /// (what an unknown name shows) and a known name change only the fields
    /// given, a new name starts from neutral values. Returns false with one
    /// `file: entry: field: what was expected` line per fault in `error`, as
    /// the game's other data files report theirs; nothing is changed then.
    bool LoadJson(std::string_view text, std::string_view fileName, std::string& error);

private:
    static constexpr int kFallback = 0;  ///< the first template, nameless
    std::vector<ParticleEffect> effects_;
};

}  // namespace render
