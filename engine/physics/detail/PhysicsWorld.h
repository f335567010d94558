#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/Collision.h"
#include "engine/physics/detail/Shapes.h"

namespace Engine {
class Collider;
class Rigidbody;
}  // namespace Engine

namespace Engine::detail {

// The simulation of one engine World. It is made when the first collider or body of that world
// is enabled and lives exactly as long as the world: the world's fixed-step system owns it, so a
// new world always starts with an empty simulation.
class PhysicsWorld {
public:
    static constexpr float kContactOffset = 0.01f;  // closer than this counts as touching
    static Vector3 gravity() { return {0.0f, -9.81f, 0.0f}; }

    // The simulation of the current world, made on first use.
    static PhysicsWorld& ForCurrentWorld();
    // The simulation of the world with this id, or none once that world is gone.
    static PhysicsWorld* Find(std::uint64_t worldId);

    explicit PhysicsWorld(std::uint64_t worldId);
    std::uint64_t worldId() const { return worldId_; }

    void Add(Collider* collider);
    void Remove(Collider* collider);
    void Add(Rigidbody* body);
    void Remove(Rigidbody* body);

    void Step(float dt);

private:
    struct ColliderEntry {
        Collider* collider = nullptr;
        Rigidbody* body = nullptr;
        WorldShape shape;
        Bounds bounds;
        float margin = 0.0f;  // how far ahead this collider looks for contacts this step
    };
    struct Contact {
        int a = 0;  // collider entries
        int b = 0;
        Rigidbody* bodyA = nullptr;
        Rigidbody* bodyB = nullptr;
        float inverseMassA = 0.0f;  // 0 for a static or kinematic side
        float inverseMassB = 0.0f;
        Manifold manifold;
        float friction = 0.0f;
        float bounciness = 0.0f;
        float approach = 0.0f;  // normal speed of B relative to A before solving; < 0 closing
        float targetVelocity[Manifold::kMaxPoints] = {};
        float normalImpulse[Manifold::kMaxPoints] = {};
        Vector3 tangentImpulse[Manifold::kMaxPoints];
        Vector3 velocityA;  // before the solver, for the callbacks
        Vector3 velocityB;
    };
    struct Pair {
        int a = 0;
        int b = 0;
    };
    struct PendingEvent {
        Collider* a = nullptr;
        std::uint32_t idA = 0;
        Collider* b = nullptr;
        std::uint32_t idB = 0;
        Rigidbody* bodyA = nullptr;
        Rigidbody* bodyB = nullptr;
        int contact = -1;  // -1 for a trigger
    };

    void RefreshAttachments();
    void PrepareBodies(float dt);
    void PlaceColliders(bool movedOnly, float dt);
    void FindPairs(bool triggers);
    void FindContacts(float dt);
    void Solve();
    void SolveContact(Contact& contact, bool normalOnly);
    void Integrate(float dt);
    void CorrectPositions(float dt);
    void WriteTransforms();
    void FindTouchingTriggers();
    void UpdateTouching();
    void Dispatch();
    void Send(const PendingEvent& event);
    bool IsRegistered(const Collider* collider, std::uint32_t id) const;
    bool IsDynamic(const ColliderEntry& entry) const;
    static std::uint64_t PairKey(std::uint32_t a, std::uint32_t b, bool trigger);

    std::uint64_t worldId_;
    std::uint32_t nextColliderId_ = 1;
    bool attachmentsDirty_ = false;
    std::vector<ColliderEntry> colliders_;
    std::vector<Rigidbody*> bodies_;
    std::vector<int> sweep_;
    std::vector<Pair> pairs_;
    std::vector<Contact> contacts_;
    std::vector<Pair> touchingTriggers_;
    std::vector<std::uint64_t> touching_;
    std::vector<std::uint64_t> wasTouching_;
    std::vector<PendingEvent> events_;
};

}  // namespace Engine::detail
