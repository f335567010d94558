#pragma once

#include "engine/tween/Ease.h"
#include "framework/core/Base.h"

namespace Gulpo {

// Swings its object almost half a turn about the vertical axis when the level is won, and puts
// it back on every reset. The camera usually hangs below it.
class PivotCamera : public Tessel::Core::Base {
public:
    // Length of the swing, seconds; set in the scene.
    float time = 0.0f;
    // Curve of the swing; set in the scene.
    Engine::Ease ease = Engine::Ease::Linear;

protected:
    void Awake() override;

private:
    void OnAfterGenerationReset();
    void OnGameSucceed();
};

}  // namespace Gulpo
