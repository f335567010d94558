#pragma once

#include <cmath>

#include "engine/math/Vector3.h"

namespace Engine {

// An axis-aligned box: mesh bounds in local space, collider bounds in world space.
struct Bounds {
    Vector3 center;
    Vector3 extents;  // half the size

    static Bounds FromMinMax(const Vector3& min, const Vector3& max) {
        return {(min + max) * 0.5f, (max - min) * 0.5f};
    }
    Vector3 size() const { return extents * 2.0f; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    bool Contains(const Vector3& p) const {
        Vector3 lo = min();
        Vector3 hi = max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z &&
               p.z <= hi.z;
    }
    bool Intersects(const Bounds& o) const {
        Vector3 d = o.center - center;
        Vector3 e = o.extents + extents;
        return std::fabs(d.x) <= e.x && std::fabs(d.y) <= e.y && std::fabs(d.z) <= e.z;
    }
    // Grows the size by `amount` on every axis.
    void Expand(float amount) { extents += Vector3::one() * (amount * 0.5f); }
    void Encapsulate(const Vector3& p) {
        *this = FromMinMax(Vector3::Min(min(), p), Vector3::Max(max(), p));
    }
};

}  // namespace Engine
