#pragma once

#include "framework/ui/BaseButton.h"

namespace Tessel::UI {

// Shrinks its target's object while pressed.
class ButtonScale : public BaseButton {
protected:
    void AnimatePress() override;
    void AnimateUnpress() override;

private:
    void ScaleTo(float scale);
};

}  // namespace Tessel::UI
