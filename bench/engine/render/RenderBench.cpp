#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/common/AllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/render/Render.h"

namespace {

using namespace Engine;

constexpr float kFrame = 1.0f / 60.0f;

// Heap allocations per frame over frames that run outside the timed loop, which also holds the
// benchmark library's own work.
template <typename Frame>
double AllocationsPerFrame(Frame frame) {
    constexpr int kCountedFrames = 1000;
    Bench::AllocationScope allocations;
    for (int i = 0; i < kCountedFrames; ++i) {
        frame(i);
    }
    return static_cast<double>(allocations.count()) / kCountedFrames;
}

// Looping effects, each kept full by its emission rate: the cost of simulating live particles.
void BM_ParticleFrame(benchmark::State& state) {
    const int systems = static_cast<int>(state.range(0));
    World world;
    Time::SetFixedDeltaTime(1000.0f);
    for (int i = 0; i < systems; ++i) {
        auto* ps = GameObject::Create("effect")->AddComponent<ParticleSystem>();
        ps->main.maxParticles = 200;
        ps->main.startLifetime = ParticleSystem::FloatRange(1.5f, 2.5f);
        ps->main.startSpeed = ParticleSystem::FloatRange(1.0f, 3.0f);
        ps->main.gravityModifier = 0.3f;
        ps->emission.rateOverTime = 150.0f;
        ps->emission.bursts = {{0.0f, 30}};
        ps->main.duration = 1.0f;
    }
    for (int i = 0; i < 180; ++i) {
        world.Step(kFrame);  // fill the buffers before measuring
    }
    for (auto _ : state) {
        world.Step(kFrame);
    }
    const double particles = static_cast<double>(systems) * 200.0;
    state.counters["ns_per_particle"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * particles,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] = AllocationsPerFrame([&](int) { world.Step(kFrame); });
}
BENCHMARK(BM_ParticleFrame)->Arg(20);

// A head of `vertices` vertices with six shapes, one weight changing every frame (as a tween
// does) and the blended vertices read back as a renderer would.
void BM_BlendShapeReblend(benchmark::State& state) {
    const auto vertices = static_cast<std::size_t>(state.range(0));
    World world;
    auto mesh = std::make_shared<Mesh>("head");
    std::vector<Vector3> positions(vertices);
    for (std::size_t i = 0; i < vertices; ++i) {
        positions[i] = {static_cast<float>(i % 100), static_cast<float>(i / 100), 0.0f};
    }
    mesh->SetVertices(positions);
    mesh->SetNormals(std::vector<Vector3>(vertices, Vector3::forward()));
    for (int s = 0; s < 6; ++s) {
        mesh->AddBlendShape("shape" + std::to_string(s),
                            std::vector<Vector3>(vertices, {0, 0.1f, 0}),
                            std::vector<Vector3>(vertices, {0.1f, 0, 0}));
    }
    auto* renderer = GameObject::Create("head")->AddComponent<SkinnedMeshRenderer>();
    renderer->SetSharedMesh(mesh);
    renderer->SetBlendShapeWeight(1, 30.0f);
    renderer->SetBlendShapeWeight(3, 60.0f);
    float weight = 0.0f;
    auto frame = [&](int) {
        weight = weight >= 100.0f ? 0.0f : weight + 1.0f;
        renderer->SetBlendShapeWeight(0, weight);
        benchmark::DoNotOptimize(renderer->blendedVertices().data());
        benchmark::DoNotOptimize(renderer->blendedNormals().data());
    };
    for (auto _ : state) {
        frame(0);
    }
    state.counters["allocs_per_frame"] = AllocationsPerFrame(frame);
}
BENCHMARK(BM_BlendShapeReblend)->Arg(2000)->Arg(10000);

// What a frame costs when no weight changed: the renderer reads and nothing is blended.
void BM_BlendShapeUnchangedRead(benchmark::State& state) {
    World world;
    auto mesh = std::make_shared<Mesh>("head");
    mesh->SetVertices(std::vector<Vector3>(10000, Vector3::one()));
    mesh->AddBlendShape("puff", std::vector<Vector3>(10000, Vector3::up()));
    auto* renderer = GameObject::Create("head")->AddComponent<SkinnedMeshRenderer>();
    renderer->SetSharedMesh(mesh);
    renderer->SetBlendShapeWeight(0, 50.0f);
    for (auto _ : state) {
        renderer->SetBlendShapeWeight(0, 50.0f);
        benchmark::DoNotOptimize(renderer->blendedVertices().data());
    }
}
BENCHMARK(BM_BlendShapeUnchangedRead);

}  // namespace
