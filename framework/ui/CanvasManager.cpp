/*
 * Collects the screens below the canvas once, on waking, and uses that one list both to subscribe
 * them and to unsubscribe them on destruction; point conversion needs the rect transform cached in
 * the same step.
 */
#include "framework/ui/CanvasManager.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "framework/ui/CanvasElement.h"

namespace Tessel::UI {

// Each screen is activated once so that its own creation step finds this manager, subscribes,
// and is left hidden.
void CanvasManager::Awake() {
    canvas = GetComponent<Engine::Canvas>();
    rectTransform = dynamic_cast<Engine::RectTransform*>(transform());
    canvasElements = GetComponentsInChildren<CanvasElement>(true);
    for (CanvasElement* element : canvasElements) {
        element->Activate();
        element->Subscribe();
        element->Deactivate();
    }
}

void CanvasManager::OnDestroy() {
    Base::OnDestroy();
    // A screen added after Awake is not in this list, so it is not unsubscribed here.
    for (CanvasElement* element : canvasElements) {
        element->Unsubscribe();
    }
}

Engine::Vector3 CanvasManager::GetRectWorldSpacePositionFromWorldSpacePoint(Engine::Camera* camera,
                                                                            Engine::Vector3 point) {
    Engine::Vector3 viewport = camera->WorldToViewportPoint(point);
    Engine::Vector2 size = rectTransform->sizeDelta();
    Engine::Vector3 scale = rectTransform->localScale();
    // A viewport point of (0.5, 0.25) on a 1000 by 800 rect scaled by 0.5 gives (250, 100).
    return {viewport.x * (size.x * scale.x), viewport.y * (size.y * scale.y), 0.0f};
}

}  // namespace Tessel::UI
