#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"
#include "engine/physics/Bounds.h"

namespace Engine {

class Rigidbody;

namespace detail {
class PhysicsWorld;
struct WorldShape;
}  // namespace detail

// How a surface responds to contact. Two touching colliders use the average of their values.
struct PhysicsMaterial {
    float friction = 0.6f;    // Coulomb: the sideways impulse is at most this times the normal one
    float bounciness = 0.0f;  // 0 = no bounce, 1 = the approach speed comes back whole
};

// The shape of an object in the physics world. It follows its object's transform (position,
// rotation and lossy scale) and moves with the nearest enabled Rigidbody on the object or its
// parents, looked up whenever a collider or body is enabled or disabled (re-enable a collider
// moved under another body while enabled); without one it is static. A trigger reports
// overlaps and never pushes anything.
class Collider : public Behaviour {
public:
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void SetTrigger(bool isTrigger) { isTrigger_ = isTrigger; }
    const PhysicsMaterial& material() const { return material_; }
    void SetMaterial(const PhysicsMaterial& material) { material_ = material; }

    // The world-space box around the shape where its transform is now.
    Bounds bounds() const;
    // The body this collider moves with, or none when it is static.
    Rigidbody* attachedRigidbody() const;

protected:
    void OnEnable() final;
    void OnDisable() final;

private:
    friend class detail::PhysicsWorld;

    virtual void BuildShape(detail::WorldShape& shape) const = 0;

    bool isTrigger_ = false;
    PhysicsMaterial material_;
    // Set by the physics world: the world last joined, and the slot while in play (else -1).
    std::uint64_t worldId_ = 0;
    std::uint32_t id_ = 0;
    int index_ = -1;
};

class BoxCollider : public Collider {
public:
    Vector3 center() const { return center_; }
    void SetCenter(const Vector3& center) { center_ = center; }
    Vector3 size() const { return size_; }
    void SetSize(const Vector3& size) { size_ = Vector3::Max(size, Vector3::zero()); }

private:
    void BuildShape(detail::WorldShape& shape) const override;

    Vector3 center_;
    Vector3 size_ = Vector3::one();
};

class SphereCollider : public Collider {
public:
    Vector3 center() const { return center_; }
    void SetCenter(const Vector3& center) { center_ = center; }
    // Scaled by the largest axis of the lossy scale.
    float radius() const { return radius_; }
    void SetRadius(float radius) { radius_ = radius < 0.0f ? 0.0f : radius; }

private:
    void BuildShape(detail::WorldShape& shape) const override;

    Vector3 center_;
    float radius_ = 0.5f;
};

// A segment along the local `direction` axis (0 = X, 1 = Y, 2 = Z) with round ends; `height`
// includes both caps, so a height below twice the radius makes a sphere.
class CapsuleCollider : public Collider {
public:
    Vector3 center() const { return center_; }
    void SetCenter(const Vector3& center) { center_ = center; }
    float radius() const { return radius_; }
    void SetRadius(float radius) { radius_ = radius < 0.0f ? 0.0f : radius; }
    float height() const { return height_; }
    void SetHeight(float height) { height_ = height < 0.0f ? 0.0f : height; }
    int direction() const { return direction_; }
    // Other values than 0, 1 and 2 are ignored.
    void SetDirection(int direction) {
        if (direction >= 0 && direction <= 2) {
            direction_ = direction;
        }
    }

private:
    void BuildShape(detail::WorldShape& shape) const override;

    Vector3 center_;
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace Engine
