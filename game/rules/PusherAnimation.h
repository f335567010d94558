#pragma once

#include "game/rules/IPusherAnimation.h"

namespace Gulpo {

class GameSettings;

// One stroke: the arm swings forward over pusherAnimationTime, raises PusherTriggered and swings
// back, while the gear wheel turns forth and back. Only the forward swing makes the pusher
// unavailable, since it alone is a sequence of this object; the return swing belongs to the arm.
class PusherAnimation : public IPusherAnimation {
public:
    // References
    Tessel::Core::Base* pusherModel = nullptr;
    Tessel::Core::Base* pusherGearModel = nullptr;

    bool IsAvailable() override;
    void OnReset() override;
    void Animate() override;

protected:
    void Awake() override;

private:
    void OnStrokeEnd();

    const GameSettings* settings = nullptr;
};

}  // namespace Gulpo
