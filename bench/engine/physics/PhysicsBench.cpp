#include <benchmark/benchmark.h>

#include "bench/common/AllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"

namespace {

using namespace Engine;

constexpr float kStep = 0.02f;  // one frame = one fixed step
constexpr int kDynamicSpheres = 50;

// Counts contact starts, so that the lively scene also pays for its callbacks.
struct Counter : Behaviour {
    int hits = 0;
    void OnCollisionEnter(const Collision&) override { ++hits; }
};

template <typename T>
T* Place(const Vector3& position) {
    GameObject* go = GameObject::Create("collider");
    go->transform()->SetPosition(position);
    return go->AddComponent<T>();
}

// A walled 12 x 12 m yard (floor and 4 walls) with 15 obstacles: 20 static colliders.
void BuildYard() {
    Place<BoxCollider>({0, -0.5f, 0})->SetSize({12, 1, 12});
    Place<BoxCollider>({6.5f, 2, 0})->SetSize({1, 4, 12});
    Place<BoxCollider>({-6.5f, 2, 0})->SetSize({1, 4, 12});
    Place<BoxCollider>({0, 2, 6.5f})->SetSize({12, 4, 1});
    Place<BoxCollider>({0, 2, -6.5f})->SetSize({12, 4, 1});
    for (int i = 0; i < 5; ++i) {
        float x = -4.0f + 2.0f * i;
        Place<BoxCollider>({x, 0.25f, -3})->SetSize({0.8f, 0.5f, 0.8f});
        Place<SphereCollider>({x, 0, 0})->SetRadius(0.4f);
        auto* capsule = Place<CapsuleCollider>({x, 0.3f, 3});
        capsule->SetRadius(0.3f);
        capsule->SetDirection(0);
    }
}

// Spheres dropped over the yard. A lively yard keeps them bouncing and knocking each other.
void DropSpheres(bool lively) {
    for (int i = 0; i < kDynamicSpheres; ++i) {
        Vector3 position{Random::Range(-5.0f, 5.0f), Random::Range(1.0f, 4.0f),
                         Random::Range(-5.0f, 5.0f)};
        auto* sphere = Place<SphereCollider>(position);
        sphere->SetRadius(0.25f);
        auto* body = sphere->gameObject()->AddComponent<Rigidbody>();
        sphere->gameObject()->AddComponent<Counter>();
        if (lively) {
            sphere->SetMaterial({0.0f, 1.0f});
            body->SetUseGravity(false);
            body->SetVelocity({Random::Range(-4.0f, 4.0f), Random::Range(-4.0f, 4.0f),
                               Random::Range(-4.0f, 4.0f)});
        }
    }
}

void BM_PhysicsStep(benchmark::State& state) {
    const bool lively = state.range(0) != 0;
    World world;
    Random::InitState(7);
    BuildYard();
    DropSpheres(lively);
    for (int i = 0; i < 250; ++i) {  // 5 s: the resting yard has settled by then
        world.Step(kStep);
    }
    for (auto _ : state) {
        world.Step(kStep);
    }
    state.counters["ns_per_step"] =
        benchmark::Counter(static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);

    // Counted apart from the timed loop, which also holds the benchmark library's own work.
    constexpr int kCountedSteps = 1000;
    Bench::AllocationScope allocations;
    for (int i = 0; i < kCountedSteps; ++i) {
        world.Step(kStep);
    }
    state.counters["allocs_per_step"] = static_cast<double>(allocations.count()) / kCountedSteps;
}
BENCHMARK(BM_PhysicsStep)->ArgName("lively")->Arg(0)->Arg(1);

}  // namespace
