#pragma once

#include "engine/math/Vector2.h"

namespace Engine {

// The pointer as the host reports it (mouse or the first touch; one pointer). The host calls
// PointerDown / PointerMove / PointerUp whenever the platform tells it; the events are queued and
// dispatched to the UI at the start of the next frame (FramePhase::Input), in order.
class Input {
public:
    static void PointerDown(Vector2 screenPosition);
    static void PointerMove(Vector2 screenPosition);
    static void PointerUp(Vector2 screenPosition);

    // Polling, as of the events dispatched so far this frame. Only button 0 exists.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vector2 mousePosition();
};

}  // namespace Engine
