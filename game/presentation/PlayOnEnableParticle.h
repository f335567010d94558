#pragma once

#include "framework/core/Base.h"

namespace Engine {
class ParticleSystem;
}

namespace Gulpo {

// Plays the particle effect of its object every time the object is switched on (a pooled
// effect taken out of its pool, for one).
class PlayOnEnableParticle : public Tessel::Core::Base {
protected:
    void Awake() override;
    void OnEnable() override;

private:
    Engine::ParticleSystem* particle = nullptr;
};

}  // namespace Gulpo
