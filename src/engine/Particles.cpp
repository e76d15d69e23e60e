/*
 * Play counts every call, even while already playing, and records it with the Scene; Stop only
 * clears the flag.
 */
#include "engine/Particles.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace engine {

void ParticleSystem::Play() {
    playing_ = true;
    ++playCount_;
    scene().Record("particles", gameObject().name());
}

void ParticleSystem::Stop() { playing_ = false; }

}  // namespace engine
