/*
 * Enters colliders into the current world's physics when they are enabled, takes them out when
 * they are disabled or destroyed, and turns their transform and dimensions into world-space
 * shapes. A non-negative index_ marks a collider as in play. bounds() builds a new shape through
 * the same BuildShape override on each call, so it follows the present transform.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/PhysicsWorld.h"

namespace Engine {

namespace {

// Mirroring gives negative scales, which must not become negative sizes.
Vector3 Abs(const Vector3& v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

}  // namespace

Collider::~Collider() {
    // Covers a collider destroyed while still in play; after an earlier disable, index_ is -1 and
    // this does nothing.
    OnDisable();
}

void Collider::OnEnable() {
    detail::PhysicsWorld::ForCurrentWorld().Add(this);
}

void Collider::OnDisable() {
    if (index_ < 0) {
        return;
    }
    // Looked up by the id of the world joined, since another world may be current by now.
    if (detail::PhysicsWorld* physics = detail::PhysicsWorld::Find(worldId_)) {
        physics->Remove(this);
    }
    index_ = -1;
}

Bounds Collider::bounds() const {
    detail::WorldShape shape;
    BuildShape(shape);
    return detail::ShapeBounds(shape);
}

Rigidbody* Collider::attachedRigidbody() const {
    Rigidbody* body = GetComponentInParent<Rigidbody>();
    return body && body->isActiveAndEnabled() ? body : nullptr;
}

void BoxCollider::BuildShape(detail::WorldShape& shape) const {
    const Transform* t = transform();
    shape.kind = detail::WorldShape::Kind::Box;
    shape.center = t->TransformPoint(center_);
    shape.rotation = t->rotation();
    shape.halfExtents = Vector3::Scale(size_, Abs(t->lossyScale())) * 0.5f;
}

void SphereCollider::BuildShape(detail::WorldShape& shape) const {
    const Transform* t = transform();
    Vector3 scale = Abs(t->lossyScale());
    shape.kind = detail::WorldShape::Kind::Sphere;
    shape.center = t->TransformPoint(center_);
    shape.rotation = t->rotation();
    shape.radius = radius_ * std::max(scale.x, std::max(scale.y, scale.z));
    // A sphere is a capsule whose segment has no length.
    shape.segmentA = shape.center;
    shape.segmentB = shape.center;
}

void CapsuleCollider::BuildShape(detail::WorldShape& shape) const {
    const Transform* t = transform();
    Vector3 scale = Abs(t->lossyScale());
    // Ends as the larger scale of the two axes across the capsule.
    float radial = 0.0f;
    for (int axis = 0; axis < 3; ++axis) {
        if (axis != direction_) {
            radial = std::max(radial, scale[axis]);
        }
    }
    Vector3 localAxis;
    localAxis[direction_] = 1.0f;
    shape.kind = detail::WorldShape::Kind::Capsule;
    shape.center = t->TransformPoint(center_);
    shape.rotation = t->rotation();
    shape.radius = radius_ * radial;
    // Half the segment between the cap centres: height 2 and radius 0.5 at scale 1 give 0.5.
    float core = std::max(height_ * scale[direction_] * 0.5f - shape.radius, 0.0f);
    Vector3 axis = shape.rotation * localAxis;
    shape.segmentA = shape.center - axis * core;
    shape.segmentB = shape.center + axis * core;
}

}  // namespace Engine
