#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace Engine {

class Collider;
struct Collision;

// A component that can be enabled and receives the frame's hooks. The engine calls them in
// this order: Awake (once, the first time the object is active in the hierarchy), OnEnable,
// Start (once, before the first Update), then per frame FixedUpdate (per fixed step), Update,
// LateUpdate; OnDisable whenever it stops being enabled and active, OnDestroy when destroyed.
// Within one phase, components run in the order they were created.
class Behaviour : public Component {
public:
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // True between OnEnable and OnDisable.
    bool isActiveAndEnabled() const { return enabledState_; }

    // Starts a routine on this behaviour: its first step runs now, then once per frame after
    // Update, until a step returns false or it is stopped. Deactivating or destroying the
    // object stops it; disabling the component alone does not.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}

private:
    friend class GameObject;
    friend class World;

    bool enabled_ = true;
    bool awoken_ = false;
    bool enabledState_ = false;
    bool started_ = false;
};

}  // namespace Engine
