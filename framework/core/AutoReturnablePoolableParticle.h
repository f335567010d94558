#pragma once

#include "framework/core/PoolableElement.h"

namespace Engine {
class ParticleSystem;
}

namespace Tessel::Core {

// A pooled particle effect that goes back to its pool once its main duration has passed.
class AutoReturnablePoolableParticle : public PoolableElement {
public:
    void Play();
    void Stop();

protected:
    void Awake() override;

private:
    Engine::ParticleSystem* particle = nullptr;
};

}  // namespace Tessel::Core
