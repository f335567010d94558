#pragma once

#include "engine/math/Vector2.h"
#include "engine/ui/PointerEvents.h"

namespace Engine {

// Sends the queued pointer events of the current world to the UI. It installs itself in the
// world's FramePhase::Input the first time a canvas is enabled or a pointer event is queued.
class EventSystem {
public:
    // The top-most graphic under `screenPosition` that takes pointer events (raycastTarget on,
    // enabled, object active), or none.
    static Graphic* Raycast(Vector2 screenPosition);
    // Whether the pointer's last position is over a graphic that takes pointer events.
    static bool IsPointerOverGameObject();

    // How far, in screen pixels, a pressed pointer must move before dragging begins.
    static float pixelDragThreshold();
    static void SetPixelDragThreshold(float pixels);
};

}  // namespace Engine

namespace Engine {
class Canvas;
}

// Bookkeeping the UI components report to the event system.
namespace Engine::detail {
void RegisterCanvas(Canvas* canvas);
void UnregisterCanvas(const Canvas* canvas);
void RegisterGraphic(Graphic* graphic);
// A graphic that stops being enabled and active is no longer hit and can no longer hold a press.
void UnregisterGraphic(const Graphic* graphic);
}  // namespace Engine::detail
