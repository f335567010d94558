#include "engine/physics/Rigidbody.h"

#include "engine/physics/detail/PhysicsWorld.h"

namespace Engine {

namespace {

constexpr float kMinimumMass = 1e-7f;

}  // namespace

Rigidbody::~Rigidbody() {
    OnDisable();
}

void Rigidbody::SetMass(float mass) {
    mass_ = mass > kMinimumMass ? mass : kMinimumMass;
}

// A body turned kinematic is usually placed somewhere new in the same breath (a pool taking
// it back): its motion is measured from its next step on, not from where it was.
void Rigidbody::SetKinematic(bool isKinematic) {
    if (isKinematic_ != isKinematic) {
        isKinematic_ = isKinematic;
        hasPreviousPosition_ = false;
        ClearPendingForces();
    }
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (index_ < 0 || isKinematic_) {
        return;
    }
    switch (mode) {
        case ForceMode::Force:
            pendingForce_ += force;
            break;
        case ForceMode::Acceleration:
            pendingAcceleration_ += force;
            break;
        case ForceMode::Impulse:
            pendingImpulse_ += force;
            break;
        case ForceMode::VelocityChange:
            pendingVelocityChange_ += force;
            break;
    }
}

void Rigidbody::ClearPendingForces() {
    pendingForce_ = Vector3::zero();
    pendingAcceleration_ = Vector3::zero();
    pendingImpulse_ = Vector3::zero();
    pendingVelocityChange_ = Vector3::zero();
}

void Rigidbody::OnEnable() {
    detail::PhysicsWorld::ForCurrentWorld().Add(this);
}

void Rigidbody::OnDisable() {
    ClearPendingForces();
    if (index_ < 0) {
        return;
    }
    if (detail::PhysicsWorld* physics = detail::PhysicsWorld::Find(worldId_)) {
        physics->Remove(this);
    }
    index_ = -1;
}

}  // namespace Engine
