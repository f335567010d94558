#pragma once

#include <memory>

#include "framework/ui/BaseButton.h"

namespace Engine {
class Sprite;
}

namespace Tessel::UI {

// Swaps its target's sprite at once on press and release.
class ButtonImage : public BaseButton {
public:
    std::shared_ptr<const Engine::Sprite> normalImage;
    std::shared_ptr<const Engine::Sprite> pressedImage;

protected:
    void Awake() override;
    void AnimatePress() override;
    void AnimateUnpress() override;
};

}  // namespace Tessel::UI
