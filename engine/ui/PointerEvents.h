#pragma once

#include "engine/math/Vector2.h"

namespace Engine {

class GameObject;
class Graphic;

// What a pointer handler is told. Positions are screen pixels from the bottom-left corner.
struct PointerEventData {
    int pointerId = 0;
    Vector2 position;
    // Movement since the previous pointer event.
    Vector2 delta;
    Vector2 pressPosition;
    // The object whose handler took the press (a down handler, else a click handler).
    GameObject* pointerPress = nullptr;
    // The object of the graphic under the press, whether or not it handles anything.
    GameObject* rawPointerPress = nullptr;
    // The object whose drag handler follows this press.
    GameObject* pointerDrag = nullptr;
    // The graphic under the pointer for a down, up or click; none while dragging, which does not
    // look under the pointer. Valid during the call only.
    Graphic* pointerCurrentRaycast = nullptr;
    bool dragging = false;
    bool eligibleForClick = false;
};

// Components implement these to receive pointer events. An event goes to the handlers on the
// object of the top-most graphic under the pointer, or to those of its nearest ancestor that
// has one; only enabled components of active objects receive it.
struct IPointerDownHandler {
    virtual void OnPointerDown(const PointerEventData& eventData) = 0;

protected:
    ~IPointerDownHandler() = default;
};

// Goes to the object that took the press, wherever the pointer is released.
struct IPointerUpHandler {
    virtual void OnPointerUp(const PointerEventData& eventData) = 0;

protected:
    ~IPointerUpHandler() = default;
};

// Pressed and released over the same click handler, and not turned into a drag elsewhere.
struct IPointerClickHandler {
    virtual void OnPointerClick(const PointerEventData& eventData) = 0;

protected:
    ~IPointerClickHandler() = default;
};

// Once the pointer has moved past the drag threshold from where it was pressed.
struct IBeginDragHandler {
    virtual void OnBeginDrag(const PointerEventData& eventData) = 0;

protected:
    ~IBeginDragHandler() = default;
};

// Every move of the pressed pointer while dragging, to the object found at the press.
struct IDragHandler {
    virtual void OnDrag(const PointerEventData& eventData) = 0;

protected:
    ~IDragHandler() = default;
};

struct IEndDragHandler {
    virtual void OnEndDrag(const PointerEventData& eventData) = 0;

protected:
    ~IEndDragHandler() = default;
};

}  // namespace Engine
