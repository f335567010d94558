/*
 * Switches a behaviour on or off and passes routine calls to the world of its game object, naming
 * itself as the owner.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace Engine {

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled) {
        return;
    }
    // Stored before the world is called, so that code run from there reads the new value.
    enabled_ = enabled;
    if (enabled) {
        if (!gameObject()->world_->isBuilding()) {
            World::BringUp(this);
        }
    } else {
        World::BringDown(this);
    }
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    return gameObject()->world_->StartRoutine(this, std::move(routine));
}

void Behaviour::StopRoutine(RoutineHandle handle) {
    gameObject()->world_->StopRoutine(handle);
}

void Behaviour::StopAllRoutines() {
    gameObject()->world_->StopRoutinesOf(this);
}

}  // namespace Engine
