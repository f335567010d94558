#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Vector2.h"

namespace Engine {
class Canvas;
class RectTransform;
}  // namespace Engine

namespace Gulpo::UI {

// A canvas element with a place of its own on a landscape canvas (a desktop window on its side,
// where the 3D view leaves other spots free): it takes `landscapePosition` while its canvas is
// landscape and the anchored position it was built with otherwise, following a resized window.
// It moves the element only when the canvas turns, so tweens of it are left alone.
class LandscapePosition : public Engine::Behaviour {
public:
    Engine::Vector2 landscapePosition;

protected:
    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;

private:
    void Follow(bool force);

    Engine::RectTransform* rect = nullptr;
    const Engine::Canvas* canvas = nullptr;
    Engine::Vector2 portraitPosition;
    bool placedLandscape = false;
};

}  // namespace Gulpo::UI
