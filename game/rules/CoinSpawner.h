#pragma once

#include "engine/core/Behaviour.h"

namespace Gulpo {

// Places one coin from the pool where the spawner stands, once, when it is created.
class CoinSpawner : public Engine::Behaviour {
protected:
    void Awake() override;
};

}  // namespace Gulpo
