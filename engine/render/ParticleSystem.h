#pragma once

#include <span>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"

namespace Engine {

// A CPU particle effect. It steps in its own Update with the scaled frame time (so pausing the
// game freezes it), emitting over time and in bursts from a simple shape into a buffer of
// `main.maxParticles` particles; emissions beyond that are dropped. The buffer is sized before
// the first step (again only when maxParticles grows), so steady play allocates nothing.
// Random draws go through Engine::Random, so a seeded run repeats exactly.
//
// A non-looping system emits for `main.duration` seconds and stops (isPlaying false) once its
// last particle has died; a looping one starts a new cycle, bursts included, every duration.
// With playOnAwake the system starts each time its object becomes active; deactivating the
// object stops it and clears its particles.
class ParticleSystem : public Behaviour {
public:
    // A value drawn uniformly between min and max for each new particle.
    struct FloatRange {
        float min = 0.0f;
        float max = 0.0f;
        constexpr FloatRange() = default;
        constexpr FloatRange(float constant) : min(constant), max(constant) {}
        constexpr FloatRange(float lo, float hi) : min(lo), max(hi) {}
    };
    struct ColorRange {
        Color min = Color::white();
        Color max = Color::white();
        constexpr ColorRange() = default;
        constexpr ColorRange(const Color& constant) : min(constant), max(constant) {}
        constexpr ColorRange(const Color& lo, const Color& hi) : min(lo), max(hi) {}
    };
    enum class SimulationSpace { Local, World };
    struct MainModule {
        // Length of one emission cycle in seconds; cycles shorter than 0.05 s count as 0.05 s.
        float duration = 5.0f;
        bool loop = true;
        FloatRange startLifetime = 5.0f;
        FloatRange startSpeed = 5.0f;
        FloatRange startSize = 1.0f;
        ColorRange startColor;
        // Scales the world's gravity (0, -9.81, 0).
        float gravityModifier = 0.0f;
        int maxParticles = 1000;
        bool playOnAwake = true;
        // Local particles move with the object; world particles stay where they were emitted.
        SimulationSpace simulationSpace = SimulationSpace::Local;
    };
    // `count` particles at `time` seconds into each cycle.
    struct Burst {
        float time = 0.0f;
        int count = 0;
    };
    struct EmissionModule {
        bool enabled = true;
        // Particles per second.
        float rateOverTime = 10.0f;
        std::vector<Burst> bursts;
    };
    enum class ShapeType { Sphere, Cone, Box };
    // Where particles start and which way they fly, in the object's frame. Sphere: inside the
    // radius, flying outwards. Cone: from a disc of `radius` at the origin, spreading up to
    // `angle` degrees around +Z towards the rim. Box: inside `boxSize`, flying along +Z. With
    // the shape disabled, particles start at the origin and fly along +Z.
    struct ShapeModule {
        bool enabled = true;
        ShapeType shapeType = ShapeType::Cone;
        float radius = 1.0f;
        float angle = 25.0f;
        Vector3 boxSize = Vector3::one();
    };
    enum class StopBehavior { StopEmitting, StopEmittingAndClear };

    // In the simulation space: the object's frame when Local, the world when World.
    struct Particle {
        Vector3 position;
        Vector3 velocity;
        Color color;
        float size = 1.0f;
        float remainingLifetime = 0.0f;
        float startLifetime = 0.0f;
    };

    MainModule main;
    EmissionModule emission;
    ShapeModule shape;

    // The *withChildren* forms reach the particle systems on active descendants too.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, StopBehavior behavior = StopBehavior::StopEmitting);
    void Clear(bool withChildren = true);
    // Emits `count` particles now, playing or not.
    void Emit(int count);

    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return playing_ && emitting_; }
    bool isStopped() const { return !playing_ && count_ == 0; }
    int particleCount() const { return count_; }
    // Seconds into the current cycle.
    float time() const { return time_; }
    std::span<const Particle> particles() const {
        return {particles_.data(), static_cast<std::size_t>(count_)};
    }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    template <typename Action>
    void ForEachInHierarchy(bool withChildren, Action action);
    void PlaySelf();
    void StopSelf(StopBehavior behavior);
    float cycleLength() const;
    void Simulate(float deltaTime);
    void Age(float deltaTime);
    void EmitBetween(float from, float to, float end);
    void EmitParticle(float age);
    void EnsureCapacity();

    std::vector<Particle> particles_;
    int count_ = 0;
    float time_ = 0.0f;
    float rateAccumulator_ = 0.0f;
    bool playing_ = false;
    bool emitting_ = false;
};

}  // namespace Engine
