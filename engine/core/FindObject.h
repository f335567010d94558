#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace Engine {

// The first `T` in the world: its root objects in order, each searched depth first. Inactive
// objects are skipped unless asked for. Walks the whole scene: for set-up and tools, not for
// every frame.
template <typename T>
T* FindObjectOfType(const World& world, bool includeInactive = false) {
    for (GameObject* root : world.roots()) {
        if (T* found = root->GetComponentInChildren<T>(includeInactive)) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace Engine
