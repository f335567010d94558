#include "framework/core/AutoReturnablePoolableParticle.h"

#include "engine/render/ParticleSystem.h"
#include "framework/core/PoolsManager.h"

namespace Tessel::Core {

void AutoReturnablePoolableParticle::Awake() {
    particle = GetComponent<Engine::ParticleSystem>();
}

// Put back earlier by anyone, the element is deactivated, which kills this sequence: it never
// returns twice through here.
void AutoReturnablePoolableParticle::Play() {
    particle->Play();
    Sequence(
        {Delay(particle->main.duration), OnFinish([this] { PoolsManager::ReturnElement(this); })});
}

void AutoReturnablePoolableParticle::Stop() {
    particle->Stop();
}

}  // namespace Tessel::Core
