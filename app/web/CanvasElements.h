#pragma once

#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Vector2.h"

// The game's UI as the page sees it: which elements are shown, and where they are drawn.
namespace CanvasElements {

// Each active object of the world, parents before their children; inactive ones and everything
// under them are passed over.
template <typename Visit>
void ForEachActive(Engine::Transform* transform, Visit& visit) {
    Engine::GameObject* object = transform->gameObject();
    if (!object->activeInHierarchy()) {
        return;
    }
    visit(object);
    for (int i = 0; i < transform->childCount(); ++i) {
        ForEachActive(transform->GetChild(i), visit);
    }
}

template <typename Visit>
void ForEachActive(Engine::World& world, Visit visit) {
    for (Engine::GameObject* root : world.roots()) {
        ForEachActive(root->transform(), visit);
    }
}

// "Success/NextButton": an object named NextButton with an ancestor named Success.
bool Matches(Engine::GameObject* object, std::string_view path);

// Whether a tap on the element reaches it: a graphic of its own that is a raycast target (a
// button that is still popping in is not).
bool TakesTaps(Engine::GameObject* object);

// The box a UI element is drawn in now (scaled, turned), in the drawing buffer's pixels from
// its bottom-left corner; empty for an object that is not on the canvas.
struct Box {
    Engine::Vector2 centre;
    Engine::Vector2 size;
    bool onCanvas = false;
};
Box DrawnBox(Engine::GameObject* object);

}  // namespace CanvasElements
