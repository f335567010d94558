#pragma once

#include <optional>
#include <vector>

#include "framework/core/Base.h"
#include "framework/core/ExclusiveRandom.h"

namespace Engine {
class ParticleSystem;
}

namespace Gulpo {

class Food;

// Plays an eating effect, drawn at random without repeats, each time the character eats: one
// set for healthy food, another for junk. Both lists need at least one effect; with an empty
// one the component fails when it is created and then stays silent.
class ParticlesManager : public Tessel::Core::Base {
public:
    // Set in the scene.
    std::vector<Engine::ParticleSystem*> healthyParticles;
    std::vector<Engine::ParticleSystem*> junkParticles;

protected:
    void Awake() override;

private:
    void OnPlayerEatFood(Food* food);

    // Built when the component is created; they carry over from level to level.
    std::optional<Tessel::Utils::ExclusiveRandom<Engine::ParticleSystem*>> randomHealthyParticles;
    std::optional<Tessel::Utils::ExclusiveRandom<Engine::ParticleSystem*>> randomJunkParticles;
};

}  // namespace Gulpo
