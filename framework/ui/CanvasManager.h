#pragma once

#include <vector>

#include "engine/math/Math.h"
#include "framework/core/Base.h"

namespace Engine {
class Camera;
class Canvas;
class RectTransform;
}  // namespace Engine

namespace Tessel::UI {

class CanvasElement;

// Sits on the canvas object: lets every screen below it subscribe and leaves it hidden, and
// turns world points into canvas positions.
class CanvasManager : public Core::Base {
public:
    Engine::Canvas* Canvas() const { return canvas; }
    Engine::RectTransform* CanvasRectTransform() const { return rectTransform; }

    // Canvas position of `point` as `camera` sees it; the depth is dropped.
    Engine::Vector3 GetRectWorldSpacePositionFromWorldSpacePoint(Engine::Camera* camera,
                                                                 Engine::Vector3 point);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Canvas* canvas = nullptr;
    Engine::RectTransform* rectTransform = nullptr;
    std::vector<CanvasElement*> canvasElements;
};

}  // namespace Tessel::UI
