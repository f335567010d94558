#include "engine/physics/detail/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace Engine::detail {

namespace {

struct Registration {
    std::uint64_t worldId;
    std::weak_ptr<PhysicsWorld> physics;
};

std::vector<Registration>& Registry() {
    static std::vector<Registration> registry;
    return registry;
}

// Sized for a level's tens of bodies with room to spare; the step itself never grows them
// unless a scene holds far more than that.
constexpr std::size_t kReservedColliders = 256;
constexpr std::size_t kReservedPairs = 1024;
constexpr std::size_t kReservedEvents = 256;

constexpr int kSolverIterations = 8;
// Slower approaches do not bounce, so that a body settling under gravity comes to rest.
constexpr float kBounceThreshold = 1.0f;
// Overlap left alone by the position correction: removing all of it makes resting contacts
// flicker between touching and apart.
constexpr float kPenetrationSlop = 0.005f;
constexpr float kPositionCorrection = 0.8f;

float InverseMass(const Rigidbody* body) {
    return body && !body->isKinematic() ? 1.0f / body->mass() : 0.0f;
}

bool IsContinuous(const Rigidbody* body) {
    return body && body->collisionDetectionMode() != CollisionDetectionMode::Discrete;
}

}  // namespace

PhysicsWorld& PhysicsWorld::ForCurrentWorld() {
    World& world = World::Current();
    if (PhysicsWorld* found = Find(world.id())) {
        return *found;
    }
    auto physics = std::make_shared<PhysicsWorld>(world.id());
    auto& registry = Registry();
    std::erase_if(registry, [](const Registration& r) { return r.physics.expired(); });
    registry.push_back({world.id(), physics});
    PhysicsWorld* raw = physics.get();
    // The system's capture is the only owner: the simulation dies with the world's systems,
    // after the world has destroyed (and so unregistered) every collider and body.
    world.AddSystem(FramePhase::FixedStep,
                    [physics = std::move(physics)] { physics->Step(Time::fixedDeltaTime()); });
    return *raw;
}

PhysicsWorld* PhysicsWorld::Find(std::uint64_t worldId) {
    for (const Registration& r : Registry()) {
        if (r.worldId == worldId) {
            return r.physics.lock().get();
        }
    }
    return nullptr;
}

PhysicsWorld::PhysicsWorld(std::uint64_t worldId) : worldId_(worldId) {
    colliders_.reserve(kReservedColliders);
    bodies_.reserve(kReservedColliders);
    sweep_.reserve(kReservedColliders);
    pairs_.reserve(kReservedPairs);
    contacts_.reserve(kReservedPairs);
    touchingTriggers_.reserve(kReservedPairs);
    touching_.reserve(kReservedPairs);
    wasTouching_.reserve(kReservedPairs);
    events_.reserve(kReservedEvents);
}

// --- registration --------------------------------------------------------------------------

void PhysicsWorld::Add(Collider* collider) {
    collider->worldId_ = worldId_;
    collider->id_ = nextColliderId_++;
    collider->index_ = static_cast<int>(colliders_.size());
    ColliderEntry entry;
    entry.collider = collider;
    colliders_.push_back(entry);
    attachmentsDirty_ = true;
}

void PhysicsWorld::Remove(Collider* collider) {
    int index = collider->index_;
    colliders_[index] = colliders_.back();
    colliders_[index].collider->index_ = index;
    colliders_.pop_back();
    collider->index_ = -1;
}

void PhysicsWorld::Add(Rigidbody* body) {
    body->worldId_ = worldId_;
    body->index_ = static_cast<int>(bodies_.size());
    body->hasPreviousPosition_ = false;
    bodies_.push_back(body);
    attachmentsDirty_ = true;
}

void PhysicsWorld::Remove(Rigidbody* body) {
    int index = body->index_;
    bodies_[index] = bodies_.back();
    bodies_[index]->index_ = index;
    bodies_.pop_back();
    for (ColliderEntry& entry : colliders_) {
        if (entry.body == body) {
            entry.body = nullptr;
        }
    }
    body->index_ = -1;
    attachmentsDirty_ = true;
}

bool PhysicsWorld::IsRegistered(const Collider* collider, std::uint32_t id) const {
    for (const ColliderEntry& entry : colliders_) {
        if (entry.collider == collider) {
            return collider->id_ == id;
        }
    }
    return false;
}

bool PhysicsWorld::IsDynamic(const ColliderEntry& entry) const {
    return entry.body && !entry.body->isKinematic();
}

// Attachments are looked up again only when a collider or body comes or goes: a collider moved
// under another body while enabled keeps its old attachment until one of them is re-enabled.
void PhysicsWorld::RefreshAttachments() {
    for (ColliderEntry& entry : colliders_) {
        Rigidbody* body = entry.collider->attachedRigidbody();
        entry.body = body && body->index_ >= 0 && body->worldId_ == worldId_ ? body : nullptr;
    }
    attachmentsDirty_ = false;
}

// --- the step ------------------------------------------------------------------------------

// One fixed step: forces and gravity, contacts found where the bodies stand (looking ahead for
// continuous bodies), velocities solved, positions integrated and written to the transforms,
// triggers tested where the bodies arrived, and the callbacks of the pairs that began touching.
void PhysicsWorld::Step(float dt) {
    if (dt <= 0.0f) {
        return;
    }
    if (attachmentsDirty_) {
        RefreshAttachments();
    }
    PrepareBodies(dt);
    PlaceColliders(false, dt);
    FindPairs(false);
    FindContacts(dt);
    Solve();
    Integrate(dt);
    CorrectPositions(dt);
    WriteTransforms();
    PlaceColliders(true, dt);
    FindPairs(true);
    FindTouchingTriggers();
    UpdateTouching();
    Dispatch();
}

void PhysicsWorld::PrepareBodies(float dt) {
    for (Rigidbody* body : bodies_) {
        Transform* t = body->transform();
        body->position_ = t->position();
        body->rotation_ = t->rotation();
        if (body->isKinematic_) {
            body->motionVelocity_ = body->hasPreviousPosition_
                                        ? (body->position_ - body->previousPosition_) / dt
                                        : Vector3::zero();
            body->velocityBeforeForces_ = body->motionVelocity_;
        } else {
            body->velocityBeforeForces_ = body->velocity_;
            float inverseMass = 1.0f / body->mass_;
            Vector3 acceleration = body->pendingForce_ * inverseMass + body->pendingAcceleration_;
            if (body->useGravity_) {
                acceleration += gravity();
            }
            Vector3 v = body->velocity_ + acceleration * dt + body->pendingImpulse_ * inverseMass +
                        body->pendingVelocityChange_;
            body->velocity_ = v / (1.0f + body->drag_ * dt);
            body->angularVelocity_ /= 1.0f + body->angularDrag_ * dt;
            body->motionVelocity_ = body->velocity_;
        }
        body->ClearPendingForces();
    }
}

void PhysicsWorld::PlaceColliders(bool movedOnly, float dt) {
    for (ColliderEntry& entry : colliders_) {
        if (movedOnly && !IsDynamic(entry)) {
            continue;
        }
        entry.collider->BuildShape(entry.shape);
        entry.bounds = ShapeBounds(entry.shape);
        entry.margin = kContactOffset;
        if (IsDynamic(entry) && IsContinuous(entry.body)) {
            entry.margin += entry.body->motionVelocity_.magnitude() * dt;
        }
    }
}

// Sweep and prune along x. Contacts pair solid colliders where at least one is dynamic;
// triggers pair a trigger with anything, as long as one of the two has a body.
void PhysicsWorld::FindPairs(bool triggers) {
    sweep_.clear();
    pairs_.clear();
    bool anyTrigger = false;
    for (int i = 0; i < static_cast<int>(colliders_.size()); ++i) {
        bool isTrigger = colliders_[i].collider->isTrigger();
        anyTrigger = anyTrigger || isTrigger;
        if (triggers || !isTrigger) {
            sweep_.push_back(i);
        }
    }
    if (triggers && !anyTrigger) {
        return;
    }
    auto margin = [&](const ColliderEntry& e) { return triggers ? 0.0f : e.margin; };
    // A transform gone NaN must not break the sort's ordering: such a collider sorts last and
    // meets nothing.
    auto low = [&](int i) {
        const ColliderEntry& e = colliders_[i];
        float x = e.bounds.center.x - e.bounds.extents.x - margin(e);
        return std::isnan(x) ? std::numeric_limits<float>::infinity() : x;
    };
    std::sort(sweep_.begin(), sweep_.end(), [&](int a, int b) { return low(a) < low(b); });

    for (std::size_t i = 0; i < sweep_.size(); ++i) {
        const ColliderEntry& a = colliders_[sweep_[i]];
        float high = a.bounds.center.x + a.bounds.extents.x + margin(a);
        for (std::size_t j = i + 1; j < sweep_.size() && low(sweep_[j]) <= high; ++j) {
            const ColliderEntry& b = colliders_[sweep_[j]];
            if (a.body == b.body && a.body) {
                continue;
            }
            bool wanted = triggers ? (a.collider->isTrigger() || b.collider->isTrigger()) &&
                                         (a.body || b.body)
                                   : IsDynamic(a) || IsDynamic(b);
            if (!wanted) {
                continue;
            }
            Vector3 d = b.bounds.center - a.bounds.center;
            Vector3 reach = a.bounds.extents + b.bounds.extents;
            float extra = margin(a) + margin(b);
            if (std::fabs(d.y) <= reach.y + extra && std::fabs(d.z) <= reach.z + extra) {
                pairs_.push_back({sweep_[i], sweep_[j]});
            }
        }
    }
}

void PhysicsWorld::FindContacts(float dt) {
    contacts_.clear();
    for (const Pair& pair : pairs_) {
        const ColliderEntry& a = colliders_[pair.a];
        const ColliderEntry& b = colliders_[pair.b];
        // Each margin holds the contact offset once; the pair needs it once plus both motions.
        float margin = a.margin + b.margin - kContactOffset;
        Contact contact;
        if (!Collide(a.shape, b.shape, margin, contact.manifold)) {
            continue;
        }
        contact.a = pair.a;
        contact.b = pair.b;
        contact.bodyA = a.body;
        contact.bodyB = b.body;
        contact.inverseMassA = InverseMass(a.body);
        contact.inverseMassB = InverseMass(b.body);
        const PhysicsMaterial& ma = a.collider->material();
        const PhysicsMaterial& mb = b.collider->material();
        contact.friction = (ma.friction + mb.friction) * 0.5f;
        contact.bounciness = (ma.bounciness + mb.bounciness) * 0.5f;
        contact.velocityA = a.body ? a.body->motionVelocity_ : Vector3::zero();
        contact.velocityB = b.body ? b.body->motionVelocity_ : Vector3::zero();
        // The bounce returns the speed the bodies met with, before this step's gravity: a
        // discrete impact is found a little late, and a step of extra fall would add height.
        Vector3 metA = a.body ? a.body->velocityBeforeForces_ : Vector3::zero();
        Vector3 metB = b.body ? b.body->velocityBeforeForces_ : Vector3::zero();
        contact.approach = Vector3::Dot(metB - metA, contact.manifold.normal);
        for (int i = 0; i < contact.manifold.count; ++i) {
            // Apart: close at most the gap this step (speculative). Overlapping: stop closing;
            // the position correction takes the overlap out.
            float separation = contact.manifold.points[i].separation;
            contact.targetVelocity[i] = separation > 0.0f ? -separation / dt : 0.0f;
        }
        contacts_.push_back(contact);
    }
}

// Sequential impulses on the linear velocities, with Coulomb friction per contact point. The
// bounce comes last, only for contacts that did push, and from the speed they met with: a
// speculative contact has by then slowed the body to what closes the gap.
void PhysicsWorld::Solve() {
    for (int iteration = 0; iteration < kSolverIterations; ++iteration) {
        for (Contact& c : contacts_) {
            SolveContact(c, false);
        }
    }
    for (Contact& c : contacts_) {
        if (c.bounciness > 0.0f && c.approach < -kBounceThreshold) {
            for (int i = 0; i < c.manifold.count; ++i) {
                if (c.normalImpulse[i] > 0.0f) {
                    c.targetVelocity[i] = -c.bounciness * c.approach;
                }
            }
            SolveContact(c, true);
        }
    }
}

void PhysicsWorld::SolveContact(Contact& c, bool normalOnly) {
    float inverseA = c.inverseMassA;
    float inverseB = c.inverseMassB;
    float k = inverseA + inverseB;
    if (k <= 0.0f) {
        return;
    }
    Vector3 still;  // a static side: its inverse mass is 0, so it never changes
    Vector3& va = c.bodyA ? c.bodyA->motionVelocity_ : still;
    Vector3& vb = c.bodyB ? c.bodyB->motionVelocity_ : still;
    const Vector3& n = c.manifold.normal;
    for (int i = 0; i < c.manifold.count; ++i) {
        float vn = Vector3::Dot(vb - va, n);
        float total = std::max(c.normalImpulse[i] + (c.targetVelocity[i] - vn) / k, 0.0f);
        Vector3 impulse = n * (total - c.normalImpulse[i]);
        c.normalImpulse[i] = total;
        va -= impulse * inverseA;
        vb += impulse * inverseB;
        if (normalOnly) {
            continue;
        }
        Vector3 relative = vb - va;
        Vector3 tangential = relative - n * Vector3::Dot(relative, n);
        Vector3 friction = c.tangentImpulse[i] - tangential / k;
        float limit = c.friction * total;
        float magnitude = friction.magnitude();
        if (magnitude > limit) {
            friction *= magnitude > 0.0f ? limit / magnitude : 0.0f;
        }
        Vector3 change = friction - c.tangentImpulse[i];
        c.tangentImpulse[i] = friction;
        va -= change * inverseA;
        vb += change * inverseB;
    }
}

void PhysicsWorld::Integrate(float dt) {
    for (Rigidbody* body : bodies_) {
        if (body->isKinematic_) {
            continue;
        }
        body->velocity_ = body->motionVelocity_;
        body->position_ += body->velocity_ * dt;
        Vector3 w = body->angularVelocity_;
        float speed = w.magnitude();
        if (speed > 0.0f) {
            Quaternion turn = Quaternion::AngleAxis(speed * dt * Mathf::Rad2Deg, w / speed);
            body->rotation_ = (turn * body->rotation_).normalized();
        }
    }
}

// Takes out what overlap the velocities leave after this step, shared by inverse mass.
void PhysicsWorld::CorrectPositions(float dt) {
    for (const Contact& c : contacts_) {
        float inverseA = c.inverseMassA;
        float inverseB = c.inverseMassB;
        float k = inverseA + inverseB;
        if (k <= 0.0f) {
            continue;
        }
        Vector3 va = c.bodyA ? c.bodyA->motionVelocity_ : Vector3::zero();
        Vector3 vb = c.bodyB ? c.bodyB->motionVelocity_ : Vector3::zero();
        const Vector3& n = c.manifold.normal;
        float predicted = c.manifold.MinSeparation() + Vector3::Dot(vb - va, n) * dt;
        if (predicted >= -kPenetrationSlop) {
            continue;
        }
        float push = (-predicted - kPenetrationSlop) * kPositionCorrection / k;
        if (inverseA > 0.0f) {
            c.bodyA->position_ -= n * (push * inverseA);
        }
        if (inverseB > 0.0f) {
            c.bodyB->position_ += n * (push * inverseB);
        }
    }
}

void PhysicsWorld::WriteTransforms() {
    for (Rigidbody* body : bodies_) {
        if (!body->isKinematic_) {
            Transform* t = body->transform();
            t->SetPosition(body->position_);
            if (body->angularVelocity_.sqrMagnitude() > 0.0f) {
                t->SetRotation(body->rotation_);
            }
        }
        body->previousPosition_ = body->position_;
        body->hasPreviousPosition_ = true;
    }
}

void PhysicsWorld::FindTouchingTriggers() {
    touchingTriggers_.clear();
    Manifold manifold;
    for (const Pair& pair : pairs_) {
        if (Collide(colliders_[pair.a].shape, colliders_[pair.b].shape, 0.0f, manifold)) {
            touchingTriggers_.push_back(pair);
        }
    }
}

std::uint64_t PhysicsWorld::PairKey(std::uint32_t a, std::uint32_t b, bool trigger) {
    std::uint64_t low = std::min(a, b);
    std::uint64_t high = std::max(a, b);
    return (low << 32 | high) | (trigger ? std::uint64_t{1} << 63 : 0);
}

// A contact touches when its surfaces are within the contact offset, or when the solver had to
// push this step (a speculative contact that closes its gap). Only pairs that did not touch in
// the previous step get a callback.
void PhysicsWorld::UpdateTouching() {
    touching_.clear();
    events_.clear();
    auto note = [&](int a, int b, bool trigger, int contact) {
        const ColliderEntry& ea = colliders_[a];
        const ColliderEntry& eb = colliders_[b];
        Collider* ca = ea.collider;
        Collider* cb = eb.collider;
        std::uint64_t key = PairKey(ca->id_, cb->id_, trigger);
        touching_.push_back(key);
        if (!std::binary_search(wasTouching_.begin(), wasTouching_.end(), key)) {
            events_.push_back({ca, ca->id_, cb, cb->id_, ea.body, eb.body, contact});
        }
    };
    for (int i = 0; i < static_cast<int>(contacts_.size()); ++i) {
        const Contact& c = contacts_[i];
        bool pushed = false;
        for (int p = 0; p < c.manifold.count; ++p) {
            pushed = pushed || c.normalImpulse[p] > 0.0f;
        }
        if (pushed || c.manifold.MinSeparation() <= kContactOffset) {
            note(c.a, c.b, false, i);
        }
    }
    for (const Pair& pair : touchingTriggers_) {
        note(pair.a, pair.b, true, -1);
    }
    std::sort(touching_.begin(), touching_.end());
    std::swap(touching_, wasTouching_);
}

// Callbacks may enable or disable anything. A side hears of a pair only while its own collider
// is still in play; the other collider is handed over even when an earlier callback took it out
// of play, as the contact did begin (objects are destroyed at the end of the frame, so it is
// still there).
void PhysicsWorld::Dispatch() {
    for (std::size_t i = 0; i < events_.size(); ++i) {
        Send(events_[i]);
    }
}

void PhysicsWorld::Send(const PendingEvent& e) {
    auto ready = [&](Collider* self) { return IsRegistered(self, self == e.a ? e.idA : e.idB); };
    auto bodyAlive = [&](Rigidbody* body) {
        return body && std::find(bodies_.begin(), bodies_.end(), body) != bodies_.end() ? body
                                                                                        : nullptr;
    };
    // Each side hears about the other, on the collider's object and on its body's object.
    auto deliver = [&](Collider* self, Rigidbody* body, auto&& send) {
        if (!ready(self)) {
            return;
        }
        GameObject* object = self->gameObject();
        send(object);
        if (Rigidbody* owner = bodyAlive(body);
            owner && owner->gameObject() != object && ready(self)) {
            send(owner->gameObject());
        }
    };
    if (e.contact < 0) {
        deliver(e.a, e.bodyA, [&](GameObject* o) { o->SendTriggerEnter(*e.b); });
        deliver(e.b, e.bodyB, [&](GameObject* o) { o->SendTriggerEnter(*e.a); });
        return;
    }
    const Contact& c = contacts_[e.contact];
    auto collision = [&](Collider* self, Collider* other, Rigidbody* otherBody, Vector3 relative,
                         float normalSign) {
        Collision result;
        result.collider = other;
        result.transform = other->transform();
        result.rigidbody = bodyAlive(otherBody);
        result.gameObject = other->gameObject();
        result.relativeVelocity = relative;
        result.contactCount = c.manifold.count;
        for (int i = 0; i < c.manifold.count; ++i) {
            result.contacts[i] = {c.manifold.points[i].point, c.manifold.normal * normalSign,
                                  c.manifold.points[i].separation, self, other};
        }
        return result;
    };
    // Built at each delivery: an earlier callback may have taken a body out of play.
    deliver(e.a, e.bodyA, [&](GameObject* o) {
        o->SendCollisionEnter(collision(e.a, e.b, e.bodyB, c.velocityB - c.velocityA, -1.0f));
    });
    deliver(e.b, e.bodyB, [&](GameObject* o) {
        o->SendCollisionEnter(collision(e.b, e.a, e.bodyA, c.velocityA - c.velocityB, 1.0f));
    });
}

}  // namespace Engine::detail
