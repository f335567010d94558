/*
 * Measures what a frame costs with many animated characters, in time per animator and in heap
 * allocations per frame. The characters share one two-state controller, and a step function flips
 * their bool at intervals and advances the world. The same step serves the warm-up, the timed loop
 * and a separate counting loop, so its frame counter runs on through all three.
 */
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/common/AllocationCounter.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"

namespace {

using namespace Engine;

constexpr float kFrame = 1.0f / 60.0f;

// Idle bobs two limbs in a loop; a bool sends it to Wave and back.
std::shared_ptr<AnimatorController> Controller() {
    auto idle = std::make_shared<AnimationClip>("Idle", true);
    idle->SetCurve("Body", AnimatedProperty::LocalPosition,
                   {{0.0f, {0, 0, 0}}, {0.5f, {0, 0.2f, 0}}, {1.0f, {0, 0, 0}}});
    idle->SetCurve("Body/Head", AnimatedProperty::LocalEulerAngles,
                   {{0.0f, {0, -10, 0}}, {1.0f, {0, 10, 0}}});
    auto wave = std::make_shared<AnimationClip>("Wave");
    wave->SetCurve("Body/Arm", AnimatedProperty::LocalScale,
                   {{0.0f, {1, 1, 1}}, {0.3f, {1, 2, 1}}});
    auto controller = std::make_shared<AnimatorController>();
    controller->AddParameter("wave", AnimatorControllerParameterType::Bool);
    AnimatorState* idleState = controller->AddState("Idle", idle);
    AnimatorState* waveState = controller->AddState("Wave", wave);
    // Opposite conditions on one bool, so each flip of it asks for exactly one change of state.
    idleState->AddTransition(waveState).AddCondition(AnimatorConditionMode::If, "wave");
    waveState->AddTransition(idleState).AddCondition(AnimatorConditionMode::IfNot, "wave");
    return controller;
}

// N animated characters, each switching state every 30 frames.
void BM_AnimatorFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    World world;
    // At 1/60 s a frame, 1000 s spans 60,000 frames, which keeps fixed steps rare.
    Time::SetFixedDeltaTime(1000.0f);
    auto controller = Controller();
    std::vector<Animator*> animators;
    for (int i = 0; i < count; ++i) {
        World::BuildScope scope;
        GameObject* root = GameObject::Create("character");
        // The object names must spell the curve paths, such as Body/Head, below the object that
        // holds the Animator.
        Transform* body = GameObject::Create("Body")->transform();
        body->SetParent(root->transform());
        GameObject::Create("Head")->transform()->SetParent(body);
        GameObject::Create("Arm")->transform()->SetParent(body);
        Animator* animator = root->AddComponent<Animator>();
        animator->SetController(controller);
        animators.push_back(animator);
    }
    // Hashed once here, so the steps do not hash the string.
    const int wave = Animator::StringToHash("wave");
    int frame = 0;
    auto step = [&] {
        if (++frame % 30 == 0) {
            for (Animator* a : animators) {
                a->SetBool(wave, !a->GetBool(wave));
            }
        }
        world.Step(kFrame);
    };
    // Keeps the first frame's work out of the timing.
    step();
    for (auto _ : state) {
        step();
    }
    // Inverted rate: elapsed time divided by iterations times animators, so 1000 iterations of 50
    // divide it by 50,000.
    state.counters["ns_per_animator"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * count,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    constexpr int kCountedFrames = 1000;
    // Counted outside the timed loop, whose library work could allocate too. 1000 frames include
    // 33 or 34 flips, so allocations made by state changes are averaged in.
    Bench::AllocationScope allocations;
    for (int i = 0; i < kCountedFrames; ++i) {
        step();
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocations.count()) / kCountedFrames;
}
BENCHMARK(BM_AnimatorFrame)->Arg(50);

}  // namespace
