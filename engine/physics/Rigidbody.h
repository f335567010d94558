#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"

namespace Engine {

namespace detail {
class PhysicsWorld;
}

enum class ForceMode {
    Force,           // newtons, spread over one fixed step: dv = F * dt / mass
    Acceleration,    // metres per second squared, ignoring mass: dv = a * dt
    Impulse,         // newton-seconds, all at once: dv = J / mass
    VelocityChange,  // metres per second, all at once, ignoring mass: dv = v
};

// Discrete bodies are tested where they stand at each step and can pass through thin colliders
// when fast. The continuous modes all look ahead along the body's motion for the coming step
// (speculative contacts), so fast bodies stop at solid colliders they would have crossed.
// Triggers are tested where bodies stand after each step, whatever the mode.
enum class CollisionDetectionMode {
    Discrete,
    Continuous,
    ContinuousDynamic,
    ContinuousSpeculative
};

// Puts its object under the physics world. A dynamic body falls under gravity, takes forces and
// is pushed by contacts; its transform is written once per fixed step. A kinematic body is moved
// only by its transform and pushes dynamic bodies with the motion it made over the step.
// Colliders on this object and on its children move with it.
class Rigidbody : public Behaviour {
public:
    ~Rigidbody() override;

    float mass() const { return mass_; }
    // Clamped to a tiny positive mass: a body without mass would take infinite velocity.
    void SetMass(float mass);
    // Linear and angular damping per second (1 / (1 + drag * dt) each step).
    float drag() const { return drag_; }
    void SetDrag(float drag) { drag_ = drag < 0.0f ? 0.0f : drag; }
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag) { angularDrag_ = drag < 0.0f ? 0.0f : drag; }
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool useGravity) { useGravity_ = useGravity; }
    bool isKinematic() const { return isKinematic_; }
    void SetKinematic(bool isKinematic);
    CollisionDetectionMode collisionDetectionMode() const { return mode_; }
    void SetCollisionDetectionMode(CollisionDetectionMode mode) { mode_ = mode; }

    // Metres per second. A kinematic body keeps the value set here but is not moved by it.
    Vector3 velocity() const { return velocity_; }
    void SetVelocity(const Vector3& velocity) { velocity_ = velocity; }
    // Radians per second about each world axis.
    Vector3 angularVelocity() const { return angularVelocity_; }
    void SetAngularVelocity(const Vector3& angularVelocity) { angularVelocity_ = angularVelocity; }

    // Takes effect at the next fixed step, like every force. Ignored by kinematic bodies and by
    // bodies that are not in the simulation (inactive object, disabled component).
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);

protected:
    void OnEnable() final;
    void OnDisable() final;

private:
    friend class detail::PhysicsWorld;

    void ClearPendingForces();

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    CollisionDetectionMode mode_ = CollisionDetectionMode::Discrete;
    Vector3 velocity_;
    Vector3 angularVelocity_;

    // Forces gathered since the last step, in the four modes.
    Vector3 pendingForce_;
    Vector3 pendingAcceleration_;
    Vector3 pendingImpulse_;
    Vector3 pendingVelocityChange_;

    // Set by the physics world: the world last joined, and the slot while in play (else -1).
    std::uint64_t worldId_ = 0;
    int index_ = -1;
    Vector3 position_;
    Quaternion rotation_;
    Vector3 previousPosition_;
    bool hasPreviousPosition_ = false;
    Vector3 motionVelocity_;
    Vector3 velocityBeforeForces_;  // what the solver uses: velocity_, or a kinematic body's motion
};

}  // namespace Engine
