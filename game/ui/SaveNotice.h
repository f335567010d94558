#pragma once

#include "engine/core/Behaviour.h"
#include "framework/core/Translation.h"

namespace Engine {
class GameObject;
}

namespace Gulpo::UI {

// One short line on screen for as long as the store cannot save the player's progress: the game
// goes on, and the player knows that what they win now may not be there next time.
class SaveNotice : public Engine::Behaviour {
public:
    static constexpr const char* Text = TrMark("Progress can't be saved right now");

    // The line with its plate; shown and hidden, never changed otherwise.
    Engine::GameObject* notice = nullptr;

protected:
    void Start() override;
    void Update() override;

private:
    void Follow();
};

}  // namespace Gulpo::UI
