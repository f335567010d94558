#pragma once

#include <vector>

#include "engine/core/Function.h"
#include "engine/tween/Tween.h"
#include "engine/ui/PointerEvents.h"
#include "framework/core/Base.h"

namespace Engine {
class Image;
}

namespace Tessel::UI {

// What a click does: parameterless listeners that the scene wires, called in the order added.
class ButtonClickedEvent {
public:
    void AddListener(Engine::Function<void()> listener);
    void RemoveAllListeners();
    // A listener added while the event runs is first called by the next click.
    void Invoke() const;

private:
    std::vector<Engine::Function<void()>> listeners;
};

// A button on a UI image. The image on the button's own object is the hit area, and its
// raycast-target flag is the button's interactable state; `target` is the visual that presses
// and entrances animate (the button's own image or a child's), and it never catches touches.
// `target` must be assigned and the image present before the button is created.
class BaseButton : public Core::Base,
                   public Engine::IPointerClickHandler,
                   public Engine::IPointerDownHandler,
                   public Engine::IPointerUpHandler {
public:
    Engine::Image* target = nullptr;
    ButtonClickedEvent onClick;

    void OnPointerClick(const Engine::PointerEventData& eventData) override;
    void OnPointerDown(const Engine::PointerEventData& eventData) override;
    void OnPointerUp(const Engine::PointerEventData& eventData) override;

    // Entrances: the button is invisible and ignores touches from the call until the entrance
    // has played, `delay` seconds of waiting included.
    virtual void AnimateFadeShow(float delay = 0.0f, float showTime = 0.6f);
    virtual void AnimateScaleShow(float delay = 0.0f, float showTime = 0.3f);

    bool IsInteractable() const;
    void SetIsInteractable(bool isInteractable);

protected:
    void Awake() override;
    virtual void AnimatePress() = 0;
    virtual void AnimateUnpress() = 0;

private:
    void ShowAnimationUtil(Engine::Function<void()> preAction, Engine::Tween tween, float delay);
    void EndEntrance();
    bool IsEntering();

    Engine::Image* image = nullptr;
    bool releasedDuringEntrance = false;
};

}  // namespace Tessel::UI
