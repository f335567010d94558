#pragma once

#include "engine/core/Behaviour.h"
#include "framework/core/Subscriptions.h"

namespace Gulpo {

class Character;

// Publishes the scene's one character and forwards the level's flow events to it.
class PlayerManager : public Engine::Behaviour {
public:
    // Wired in the scene.
    Character* player = nullptr;

    // The current character; kept after this component is destroyed.
    static Character* GetPlayer() { return s_player; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnReset();
    void OnGameStarted();
    void OnGameSucceed();

    Tessel::Subscriptions subscriptions;

    static inline Character* s_player = nullptr;
};

}  // namespace Gulpo
