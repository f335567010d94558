#pragma once

#include "engine/math/Color.h"
#include "framework/ui/BaseButton.h"

namespace Tessel::UI {

// Tints its target while pressed. A button hidden while pressed comes back in its normal colour.
class ButtonColor : public BaseButton {
public:
    Engine::Color pressedColor{200.0f / 255.0f, 200.0f / 255.0f, 200.0f / 255.0f, 1.0f};

protected:
    void Awake() override;
    void OnEnable() override;
    void AnimatePress() override;
    void AnimateUnpress() override;

    // The target's colour when the button was created.
    Engine::Color normalColor;

private:
    void TintTo(Engine::Color color);
};

}  // namespace Tessel::UI
