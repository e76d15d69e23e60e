/*
 * Keeps the templates in one list whose slot 0 is the nameless fallback, so Find searches from 1
 * and returns 0 for an unknown name. Each change raises the revision.
 */
#include "engine/ParticleEffects.h"

namespace engine {

void ParticleEffects::SetFallback(ParticleEffect fallback) {
    fallback.name.clear();
    effects_[kFallback] = std::move(fallback);
    ++revision_;
}

void ParticleEffects::Add(ParticleEffect effect) {
    const int found = Find(effect.name);
    // Replacing in place keeps the template's index; a new name goes at the end.
    if (found != kFallback) {
        effects_[static_cast<std::size_t>(found)] = std::move(effect);
    } else {
        effects_.push_back(std::move(effect));
    }
    ++revision_;
}

void ParticleEffects::ReplaceWith(ParticleEffects edited) {
    effects_ = std::move(edited.effects_);
    ++revision_;
}

int ParticleEffects::Find(std::string_view name) const {
    for (std::size_t i = 1; i < effects_.size(); ++i) {
        if (effects_[i].name == name) return static_cast<int>(i);
    }
    return kFallback;
}

}  // namespace engine
