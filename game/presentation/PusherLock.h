#pragma once

#include "engine/math/Vector3.h"
#include "framework/core/Base.h"

namespace Engine {
class Material;
}

namespace Gulpo {

// Shows that the pusher is locked while the character vomits: its parts turn grey, and a tap
// the lock refuses gives the pusher a small shake, so the player sees why nothing fired. Placed
// on the pusher's root, which it shakes.
class PusherLock : public Tessel::Core::Base {
public:
    // Shared by the pusher's parts; tinted grey while locked.
    Engine::Material* material = nullptr;

protected:
    void Awake() override;

private:
    void OnPlayerStartVomiting();
    void OnPlayerStopVomiting();
    void OnAfterGenerationReset();
    void OnPointerDown();
    void Unlock();

    Engine::Vector3 restPosition;
};

}  // namespace Gulpo
