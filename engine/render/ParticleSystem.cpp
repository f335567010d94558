#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

namespace Engine {

namespace {

constexpr Vector3 kGravity{0.0f, -9.81f, 0.0f};
constexpr float kShortestCycle = 0.05f;

float Draw(const ParticleSystem::FloatRange& range) {
    return range.min == range.max ? range.min : Random::Range(range.min, range.max);
}

Color Draw(const ParticleSystem::ColorRange& range) {
    return range.min == range.max ? range.min
                                  : Color::LerpUnclamped(range.min, range.max, Random::value());
}

Vector3 RandomDirection() {
    float z = Random::Range(-1.0f, 1.0f);
    float phi = Random::Range(0.0f, 2.0f * Mathf::PI);
    float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(phi), r * std::sin(phi), z};
}

struct Emission {
    Vector3 position;
    Vector3 direction;
};

Emission FromShape(const ParticleSystem::ShapeModule& shape) {
    if (!shape.enabled) {
        return {Vector3::zero(), Vector3::forward()};
    }
    switch (shape.shapeType) {
        case ParticleSystem::ShapeType::Sphere: {
            Vector3 direction = RandomDirection();
            return {direction * (shape.radius * std::cbrt(Random::value())), direction};
        }
        case ParticleSystem::ShapeType::Cone: {
            // The same fraction places the particle on the disc and tilts it, so particles
            // from the rim fly along the cone's side and those from the centre straight ahead.
            float fraction = std::sqrt(Random::value());
            float phi = Random::Range(0.0f, 2.0f * Mathf::PI);
            float tilt = shape.angle * fraction * Mathf::Deg2Rad;
            Vector3 radial{std::cos(phi), std::sin(phi), 0.0f};
            Vector3 direction{radial.x * std::sin(tilt), radial.y * std::sin(tilt), std::cos(tilt)};
            return {radial * (shape.radius * fraction), direction};
        }
        case ParticleSystem::ShapeType::Box: {
            Vector3 half = shape.boxSize * 0.5f;
            Vector3 position{Random::Range(-half.x, half.x), Random::Range(-half.y, half.y),
                             Random::Range(-half.z, half.z)};
            return {position, Vector3::forward()};
        }
    }
    return {Vector3::zero(), Vector3::forward()};
}

// Every particle system on an active object below `parent`, however deep, also below objects
// that carry none.
template <typename Action>
void ForEachSystemBelow(const Transform& parent, const Action& action) {
    for (int i = 0; i < parent.childCount(); ++i) {
        const Transform& child = *parent.GetChild(i);
        if (!child.gameObject()->activeInHierarchy()) {
            continue;
        }
        if (auto* system = child.gameObject()->GetComponent<ParticleSystem>()) {
            action(*system);
        }
        ForEachSystemBelow(child, action);
    }
}

}  // namespace

template <typename Action>
void ParticleSystem::ForEachInHierarchy(bool withChildren, Action action) {
    action(*this);
    if (withChildren) {
        ForEachSystemBelow(*transform(), action);
    }
}

void ParticleSystem::Play(bool withChildren) {
    ForEachInHierarchy(withChildren, [](ParticleSystem& s) { s.PlaySelf(); });
}

void ParticleSystem::Stop(bool withChildren, StopBehavior behavior) {
    ForEachInHierarchy(withChildren, [behavior](ParticleSystem& s) { s.StopSelf(behavior); });
}

void ParticleSystem::Clear(bool withChildren) {
    ForEachInHierarchy(withChildren, [](ParticleSystem& s) { s.count_ = 0; });
}

// A system still playing (emitting, or waiting for its last particles) keeps its cycle; a
// stopped one starts a new cycle from 0.
void ParticleSystem::PlaySelf() {
    if (playing_ || !gameObject()->activeInHierarchy()) {
        return;
    }
    playing_ = true;
    emitting_ = true;
    time_ = 0.0f;
    rateAccumulator_ = 0.0f;
}

void ParticleSystem::StopSelf(StopBehavior behavior) {
    playing_ = false;
    emitting_ = false;
    if (behavior == StopBehavior::StopEmittingAndClear) {
        count_ = 0;
    }
}

void ParticleSystem::Emit(int count) {
    EnsureCapacity();
    for (int i = 0; i < count; ++i) {
        EmitParticle(0.0f);
    }
}

void ParticleSystem::OnEnable() {
    if (main.playOnAwake) {
        PlaySelf();
    }
}

void ParticleSystem::OnDisable() {
    StopSelf(StopBehavior::StopEmittingAndClear);
}

void ParticleSystem::Update() {
    Simulate(Time::deltaTime());
}

float ParticleSystem::cycleLength() const {
    return std::max(main.duration, kShortestCycle);
}

// Particles alive before the step age first; the ones emitted during the step are aged by the
// part of the step after their emission time, so a particle's life does not depend on the
// frame rate.
void ParticleSystem::Simulate(float deltaTime) {
    EnsureCapacity();
    Age(deltaTime);
    if (emitting_) {
        const float length = cycleLength();
        float from = time_;
        float left = deltaTime;
        while (emitting_ && from + left >= length) {
            left -= length - from;
            EmitBetween(from, length, left);
            from = main.loop ? 0.0f : length;
            emitting_ = main.loop;
        }
        if (emitting_) {
            EmitBetween(from, from + left, 0.0f);
            from += left;
        }
        time_ = from;
    }
    if (!emitting_ && count_ == 0) {
        playing_ = false;
    }
}

void ParticleSystem::Age(float deltaTime) {
    Vector3 gravity = kGravity * main.gravityModifier;
    if (main.simulationSpace == SimulationSpace::Local) {
        gravity = transform()->InverseTransformDirection(gravity);
    }
    for (int i = 0; i < count_;) {
        Particle& p = particles_[i];
        p.remainingLifetime -= deltaTime;
        if (p.remainingLifetime <= 0.0f) {
            p = particles_[--count_];
            continue;
        }
        p.velocity += gravity * deltaTime;
        p.position += p.velocity * deltaTime;
        ++i;
    }
}

// Emits what falls in the cycle between `from` and `to`: bursts in [from, to), so a burst at 0
// comes with the first step, and particles over time as soon as a whole one has accumulated,
// which may be exactly at `to`. `after` is the part of the step that follows `to`, by which
// those particles have aged already.
void ParticleSystem::EmitBetween(float from, float to, float after) {
    if (!emission.enabled) {
        return;
    }
    for (const Burst& burst : emission.bursts) {
        if (burst.time >= from && burst.time < to) {
            for (int i = 0; i < burst.count; ++i) {
                EmitParticle(to - burst.time + after);
            }
        }
    }
    if (emission.rateOverTime <= 0.0f) {
        return;
    }
    const float interval = 1.0f / emission.rateOverTime;
    float t = from;
    float next = t + (1.0f - rateAccumulator_) * interval;
    while (next <= to) {
        EmitParticle(to - next + after);
        rateAccumulator_ = 0.0f;
        t = next;
        next = t + interval;
    }
    rateAccumulator_ += (to - t) * emission.rateOverTime;
}

void ParticleSystem::EmitParticle(float age) {
    const int capacity = std::min(main.maxParticles, static_cast<int>(particles_.size()));
    if (count_ >= capacity) {
        return;
    }
    const float lifetime = Draw(main.startLifetime);
    const float speed = Draw(main.startSpeed);
    const float size = Draw(main.startSize);
    const Color color = Draw(main.startColor);
    Emission at = FromShape(shape);
    if (age >= lifetime) {
        return;
    }
    if (main.simulationSpace == SimulationSpace::World) {
        at.position = transform()->TransformPoint(at.position);
        at.direction = transform()->TransformDirection(at.direction);
    }
    Particle& p = particles_[count_++];
    p.velocity = at.direction * speed;
    p.position = at.position + p.velocity * age;
    p.color = color;
    p.size = size;
    p.startLifetime = lifetime;
    p.remainingLifetime = lifetime - age;
}

void ParticleSystem::EnsureCapacity() {
    const auto wanted = static_cast<std::size_t>(std::max(main.maxParticles, 0));
    if (particles_.size() < wanted) {
        particles_.resize(wanted);
    }
}

}  // namespace Engine
