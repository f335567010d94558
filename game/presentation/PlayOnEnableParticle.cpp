/*
 * Looks the particle effect up once in Awake and restarts play from OnEnable.
 */
#include "game/presentation/PlayOnEnableParticle.h"

#include "engine/render/ParticleSystem.h"

namespace Gulpo {

void PlayOnEnableParticle::Awake() {
    particle = GetComponent<Engine::ParticleSystem>();
}

void PlayOnEnableParticle::OnEnable() {
    particle->Play();
}

}  // namespace Gulpo
