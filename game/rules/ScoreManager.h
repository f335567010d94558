#pragma once

#include "engine/core/Behaviour.h"
#include "framework/core/Subscriptions.h"

namespace Gulpo {

// A score counter cleared at every level reset. No rule of the game scores yet, so it stays 0.
class ScoreManager : public Engine::Behaviour {
public:
    static int GetScore() { return score; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnPreReset();

    Tessel::Subscriptions subscriptions;

    static inline int score = 0;
};

}  // namespace Gulpo
