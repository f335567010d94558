#pragma once

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"

namespace PhysicsTest {

using namespace Engine;

constexpr float kStep = 0.02f;  // one frame = exactly one fixed step at the default rate

// Writes down every physics callback its object receives.
class ContactLog : public Behaviour {
public:
    std::vector<Collision> collisions;
    std::vector<Collider*> triggers;
    std::function<void(const Collision&)> onCollision;

protected:
    void OnCollisionEnter(const Collision& collision) override {
        collisions.push_back(collision);
        if (onCollision) {
            onCollision(collision);
        }
    }
    void OnTriggerEnter(Collider& other) override { triggers.push_back(&other); }
};

// A fresh world per test, with helpers that build the smallest scenes.
struct PhysicsScene : testing::Test {
    World world;

    static GameObject* Place(const std::string& name, const Vector3& position) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(position);
        return go;
    }
    static SphereCollider* Sphere(const std::string& name, const Vector3& position, float radius) {
        auto* sphere = Place(name, position)->AddComponent<SphereCollider>();
        sphere->SetRadius(radius);
        return sphere;
    }
    static BoxCollider* Box(const std::string& name, const Vector3& position, const Vector3& size) {
        auto* box = Place(name, position)->AddComponent<BoxCollider>();
        box->SetSize(size);
        return box;
    }
    static CapsuleCollider* Capsule(const std::string& name, const Vector3& position, float radius,
                                    float height) {
        auto* capsule = Place(name, position)->AddComponent<CapsuleCollider>();
        capsule->SetRadius(radius);
        capsule->SetHeight(height);
        return capsule;
    }
    // A 20 x 1 x 20 floor whose top face is at y = 0.
    static BoxCollider* Floor() { return Box("floor", {0, -0.5f, 0}, {20, 1, 20}); }
    static Rigidbody* Body(Component* on, bool useGravity = true) {
        auto* body = on->gameObject()->AddComponent<Rigidbody>();
        body->SetUseGravity(useGravity);
        return body;
    }
    static ContactLog* Log(Component* on) { return on->gameObject()->AddComponent<ContactLog>(); }

    // Steps the current world, which is a case's own world inside a table of cases.
    static void Frame() { World::Current().Step(kStep); }
    static void Simulate(float seconds) {
        int steps = static_cast<int>(std::lround(seconds / kStep));
        for (int i = 0; i < steps; ++i) {
            Frame();
        }
    }
};

}  // namespace PhysicsTest
