/*
 * Answers a bite with the next effect drawn from the bag for that kind of food, and stops the
 * effects of the other kind.
 */
#include "game/presentation/ParticlesManager.h"

#include "engine/render/ParticleSystem.h"
#include "framework/core/Events.h"
#include "game/rules/Food.h"

namespace Gulpo {

using Tessel::Events;

namespace {

void StopAll(const std::vector<Engine::ParticleSystem*>& particles) {
    for (Engine::ParticleSystem* particle : particles) {
        particle->Stop();
    }
}

}  // namespace

// The bags throw on an empty list before anything is stopped or subscribed.
void ParticlesManager::Awake() {
    randomHealthyParticles.emplace(healthyParticles);
    randomJunkParticles.emplace(junkParticles);
    // Effects already running when the component wakes are stopped, so that what shows afterwards
    // answers a bite.
    StopAll(healthyParticles);
    StopAll(junkParticles);
    subscriptions.Add(Events::PlayerEatFood, {this, &ParticlesManager::OnPlayerEatFood});
}

void ParticlesManager::OnPlayerEatFood(Food* food) {
    if (food->isHealhty) {
        randomHealthyParticles->GetNext()->Play();
        // Only the other set is stopped; an earlier effect of the same set is left to run.
        StopAll(junkParticles);
    } else {
        randomJunkParticles->GetNext()->Play();
        StopAll(healthyParticles);
    }
}

}  // namespace Gulpo
