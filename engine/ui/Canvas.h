#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Vector2.h"

namespace Engine {

class RectTransform;

// A UI surface drawn over the whole screen. It sizes its own RectTransform so that the
// reference resolution fits the screen whole: the scale factor is the smaller of
// screen width / reference width and screen height / reference height, so on a wider screen
// the canvas grows sideways and on a taller one upwards. World positions of the rectangles
// below it are then screen pixels from the bottom-left corner. A canvas given a landscape
// reference resolution fits that one instead while the screen is wider than tall, so that a
// desktop window on its side does not shrink the UI to fit a portrait height.
//
// Canvases draw, and take pointer events, in order of sortingOrder (higher on top); canvases
// with the same order follow the order in which they were enabled. A canvas below another
// canvas is part of that canvas's drawing order and is not sized by the screen.
class Canvas : public Behaviour {
public:
    static constexpr Vector2 kDefaultReferenceResolution{1080.0f, 1920.0f};

    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order);
    Vector2 referenceResolution() const { return referenceResolution_; }
    void SetReferenceResolution(Vector2 resolution);
    void SetLandscapeReferenceResolution(Vector2 resolution);
    // Whether the landscape reference is in use: one is set and the screen is wider than tall.
    bool isLandscape() const { return landscape_; }
    float scaleFactor() const { return scaleFactor_; }
    bool isRootCanvas() const;
    RectTransform* rectTransform() const;

    // Re-reads Engine::Screen now. The event system does it at the start of every frame, so a
    // resized window is seen before the frame's pointer events are dispatched.
    void Refresh();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    int sortingOrder_ = 0;
    Vector2 referenceResolution_ = kDefaultReferenceResolution;
    // Zero: none, the reference applies to every shape of screen.
    Vector2 landscapeReferenceResolution_ = Vector2::zero();
    bool landscape_ = false;
    float scaleFactor_ = 1.0f;
    int screenWidth_ = 0;
    int screenHeight_ = 0;
};

}  // namespace Engine
