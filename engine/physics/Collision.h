#pragma once

#include "engine/math/Vector3.h"

namespace Engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

// One point where two colliders touch, as seen by the object that receives the callback.
struct ContactPoint {
    Vector3 point;
    // Points away from the other collider, towards this one (up for a ball on the floor).
    Vector3 normal;
    // Distance between the surfaces at this point; negative while they overlap.
    float separation = 0.0f;
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// What OnCollisionEnter receives: everything is about the *other* object of the pair.
struct Collision {
    static constexpr int kMaxContacts = 4;

    Collider* collider = nullptr;
    Transform* transform = nullptr;
    Rigidbody* rigidbody = nullptr;  // none when the other collider is static
    GameObject* gameObject = nullptr;
    // The other object's velocity minus this one's, just before they met.
    Vector3 relativeVelocity;
    int contactCount = 0;
    ContactPoint contacts[kMaxContacts];

    const ContactPoint& GetContact(int index) const { return contacts[index]; }
};

}  // namespace Engine
