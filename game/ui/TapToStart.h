#pragma once

#include "engine/tween/Ease.h"
#include "framework/core/Base.h"

namespace Gulpo {

// A caption or image that blinks for as long as it is visible.
class TapToStart : public Tessel::Core::Base {
public:
    struct FadeSettings {
        float time = 0.0f;
        Engine::Ease ease = Engine::Ease::Linear;
    };

    FadeSettings fadeInSettings;
    FadeSettings fadeOutSettings;

    using Tessel::Core::Base::Fade;

protected:
    void OnEnable() override;

private:
    void Animate();
    Engine::Tween Fade(const FadeSettings& settings, float value);
};

}  // namespace Gulpo
