#pragma once

#include "engine/math/Math.h"
#include "engine/physics/Bounds.h"

namespace Engine::detail {

// A collider's shape placed in the world. Spheres and capsules are both "rounded segments"
// (a sphere's segment has equal ends), which lets one routine serve four shape pairs.
struct WorldShape {
    enum class Kind { Sphere, Capsule, Box };
    Kind kind = Kind::Sphere;
    Vector3 center;
    Quaternion rotation;
    Vector3 halfExtents;  // box
    float radius = 0.0f;  // sphere, capsule
    Vector3 segmentA;     // sphere, capsule: the core segment
    Vector3 segmentB;
};

Bounds ShapeBounds(const WorldShape& shape);

struct ManifoldPoint {
    Vector3 point;     // halfway between the two surfaces
    float separation;  // distance between the surfaces here, negative when overlapping
};

struct Manifold {
    static constexpr int kMaxPoints = 4;
    Vector3 normal;  // from the first shape towards the second
    ManifoldPoint points[kMaxPoints];
    int count = 0;

    float MinSeparation() const;
};

// Fills `out` and returns true when the shapes are closer than `margin` (or overlap).
bool Collide(const WorldShape& a, const WorldShape& b, float margin, Manifold& out);

}  // namespace Engine::detail
