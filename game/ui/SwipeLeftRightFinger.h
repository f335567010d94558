#pragma once

#include "engine/tween/Ease.h"
#include "framework/core/Base.h"

namespace Gulpo::UI {

// A finger that swings between two anchored x positions for as long as it is visible.
class SwipeLeftRightFinger : public Tessel::Core::Base {
public:
    float leftX = 0.0f;
    float rightX = 0.0f;
    // One half swing, seconds.
    float time = 1.2f;
    Engine::Ease ease = Engine::Ease::InOutSine;

protected:
    void OnEnable() override;

private:
    void Animate();
};

}  // namespace Gulpo::UI
